#pragma once
// The parts BuildGamePlayHud assembles the gameplay HUD from, one file per
// screen: the driving controls (GamePlayHudControls.cpp), the driving view's
// badges, gauges, cards, notices and effects (GamePlayHudWidgets.cpp), the
// dialogs (GamePlayHudDialogs.cpp) and the full screens (GamePlayHudScreens.cpp),
// with the few helpers they share. Internal to content/game.
#include <string>

#include "content/game/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/menu/BalanceText.h"

class GamePlayScript;

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace content::gameplay_hud {

using engine::Button;
using engine::ButtonStyle;
using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::UiAnchor;
using engine::UiFactory;
using engine::UiFontSizes;
using engine::UiPalette;
using engine::UiRect;
using engine::Vector2;

// Shared helpers.
GameObject* Layer(GameObject* parent, const std::string& name, bool active = true);
engine::Image* NoHit(engine::Image* img);
engine::Image* Screen(GameObject* hud, const std::string& name, const std::string& title, Vector2 size,
                      engine::Color titleColor = UiPalette::taxiYellow);
engine::Text* Body(GameObject* panel, const std::string& text, Vector2 size, Vector2 offset,
                   int fontSize = UiFontSizes::body, engine::Color color = UiPalette::ink);

// Driving controls.
GameObject* BuildControls(GameObject* hud);

// The driving view.
GameObject* BalanceBadge(GameObject* hud, const std::string& name, const std::string& icon,
                         const UiRect& rect, BalanceText::Balance balance, engine::Text** balanceOut);
// A needle dial whose scale spans `sweep` degrees, centred on the top, with a red
// band from `redFrom` to `redTo` degrees into the sweep. The returned needle reads
// 0 at the start of the scale when its z angle is 0 and turns clockwise as the
// game sets z = -angle, so the needle's own rotation is the reading.
struct DialScale {
    float sweep, redFrom, redTo;
    const char* low;
    const char* high;
};
GameObject* DialGauge(GameObject* hud, const std::string& name, const UiRect& rect, const std::string& icon,
                      const DialScale& scale);
void BuildRideWidgets(GameObject* hud, GamePlayScript& game);
GameObject* BuildCompleteEffect(GameObject* hud);
engine::TemplateRef NoticeTemplate(const std::string& name, const std::string& text);
engine::TemplateRef CoinSparkleTemplate();

// Dialogs.
void BuildRequestPanels(GameObject* hud, GamePlayScript& game);
void BuildStationDialogs(GameObject* hud, GamePlayScript& game);
void BuildStorePanel(GameObject* hud, GamePlayScript& game);
void BuildFreeVehicleOffer(GamePlayScript& game);

// Screens.
GameObject* FullScreenCover(GameObject* hud, const std::string& name, const std::string& text, bool active);
void BuildPauseSettings(GameObject* panel, GameObject& controls);
void BuildCompleteScreen(GameObject* hud, GamePlayScript& game);
void BuildRateScreen(GameObject* hud, GamePlayScript& game);

// Ads (GamePlayHudAds.cpp): the free-mode countdown card, then, once the screens exist, their placements.
void BuildFreeModeAdCountdown(GameObject* hud);
void PlaceRideAds(GamePlayScript& game);

}  // namespace content::gameplay_hud

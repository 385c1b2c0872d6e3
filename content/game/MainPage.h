#pragma once
// The parts of the menu scene that BuildMainMenu (MenuScenes.cpp) puts
// together: the main page, the settings, quit and privacy dialogs
// (MainPage.cpp, MainPageDialogs.cpp) and the mode page (ModePage.cpp). Each
// builder makes its objects under the menu canvas and hands them to the menu's
// controllers. Internal to content/game.
#include <string>

#include "content/game/MenuPages.h"
#include "content/game/UiKit.h"

class MainMenu;
class MainMenuScript;

namespace content::main_menu {

// A full-screen page node under the canvas.
engine::GameObject* Page(engine::GameObject* canvas, const std::string& name, bool active);
// A page title at the top centre, clear of the header badges on the left.
void PageTitle(engine::GameObject* page, const std::string& title);
// The round back button at the top right of a page.
engine::Button* PageBackButton(engine::GameObject* page, const std::string& name);
// A line of body text, centred and wrapped.
engine::Text* Body(engine::GameObject* parent, const std::string& text, const engine::UiRect& rect,
                   int fontSize = engine::UiFontSizes::body, engine::Color color = engine::UiPalette::ink);

// The main page (`MMobject`): play, the garage, stores, achievements, daily
// prizes, settings, links and exit.
engine::GameObject* BuildMainPage(engine::GameObject* canvas, MainMenuScript& menu, MainMenu& gate);
// Dialogs over every page: settings (`settingsPannel`), quit (`exitPannel`) and the privacy gate.
void BuildSettingsDialog(engine::GameObject* canvas, MainMenuScript& menu, MainMenu& gate);
void BuildQuitDialog(engine::GameObject* canvas, MainMenuScript& menu, MainMenu& gate);
void BuildPrivacyDialog(engine::GameObject* canvas, MainMenu& gate);
// The mode page (`LSSobject`) with its mission and driving-test lists.
engine::GameObject* BuildModePage(engine::GameObject* canvas, MainMenuScript& menu, MainMenu& gate,
                                  const MenuPageHooks& hooks);

}  // namespace content::main_menu

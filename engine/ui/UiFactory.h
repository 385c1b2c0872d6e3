#pragma once
// Small builders so content code makes a screen in a few lines with the look
// of art.md: rounded white panels over a dark scrim with a coloured title bar
// and a drop shadow, big yellow primary buttons with dark text, secondary
// buttons, round icon buttons, labels in the type scale (titles 64 bold, body
// 36, labels 28), sliders, gauges and scroll views. Rects are in 1920x1080
// canvas units.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "engine/ui/Text.h"

namespace engine {

class Button;
class Canvas;
class Image;
class RectTransform;
class ScrollRect;
class Slider;

enum class UiAnchor { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// Where a widget goes: anchors, pivot, offset and size.
struct UiRect {
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    Vector2 position;  // pivot offset from the anchor point
    Vector2 size{100, 100};

    // Anchored and pivoted at the same screen point (e.g. TopRight keeps the widget in that corner).
    static UiRect At(UiAnchor anchor, Vector2 position, Vector2 size);
    static UiRect Center(Vector2 size, Vector2 offset = {});
    // Fills the parent, inset by `margin` on every side.
    static UiRect Fill(float margin = 0);
    void ApplyTo(RectTransform& rt) const;
};

enum class ButtonStyle {
    Primary,    // taxi yellow, dark text
    Secondary,  // light grey, dark text
    Danger,     // red, white text
    Success,    // green, white text
    Icon,       // round dark icon button (HUD)
};

struct UiFontSizes {
    static constexpr int title = 64, body = 36, label = 28, minimum = 24;
};

class UiFactory {
public:
    // A full-screen overlay canvas on a new root object.
    static Canvas* CreateCanvas(const std::string& name, int sortingOrder = 0);
    // An empty laid-out node.
    static RectTransform* Node(GameObject* parent, const std::string& name, const UiRect& rect);
    static Image* Panel(GameObject* parent, const UiRect& rect, Color color = Color::Hex(0xFFFFFF, 0.95f),
                        const std::string& name = "Panel");
    // A 50% dark full-screen backdrop that also swallows taps behind a dialog.
    static Image* Scrim(GameObject* parent, const std::string& name = "Scrim");
    // A centred dialog: scrim, shadow, rounded panel, title bar; returns the panel (put content under it).
    static Image* Dialog(GameObject* parent, const std::string& name, const std::string& title, Vector2 size,
                         Color titleColor = Color::Hex(0xFFC21A));
    static Button* MakeButton(GameObject* parent, const std::string& name, const std::string& label,
                              const UiRect& rect, ButtonStyle style = ButtonStyle::Primary);
    static Button* IconButton(GameObject* parent, const std::string& name, const std::string& icon,
                              const UiRect& rect, ButtonStyle style = ButtonStyle::Icon);
    static Text* Label(GameObject* parent, const std::string& text, const UiRect& rect,
                       int fontSize = UiFontSizes::body, Color color = Color::Hex(0x2B2F36),
                       TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false,
                       const std::string& name = "Label");
    static Image* Icon(GameObject* parent, const std::string& sprite, const UiRect& rect,
                       Color color = Color::white(), const std::string& name = "Icon");
    // A HUD badge: dark pill with an icon on the left and a value label (returned).
    static Text* Badge(GameObject* parent, const std::string& name, const std::string& icon,
                       const std::string& value, const UiRect& rect);
    static Slider* MakeSlider(GameObject* parent, const std::string& name, const UiRect& rect, float min,
                              float max, float value);
    // A radial ring gauge (the stop gauge): a faint ring with a filled ring on top (returned).
    static Image* RingGauge(GameObject* parent, const std::string& name, const UiRect& rect, Color color);
    // A needle gauge face; returns the needle, whose local rotation the game turns.
    static RectTransform* NeedleGauge(GameObject* parent, const std::string& name, const UiRect& rect,
                                      const std::string& icon);
    // A clipped horizontal scroll view; returns the view (its content is scroll->content).
    static ScrollRect* ScrollView(GameObject* parent, const std::string& name, const UiRect& rect,
                                  Vector2 contentSize, bool horizontal = true);

    static Color StyleColor(ButtonStyle style);
    static Color StyleTextColor(ButtonStyle style);
};

}  // namespace engine

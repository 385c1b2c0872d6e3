#pragma once
// A label in DejaVu Sans: size in canvas units (the 1080p reference pixels),
// colour, bold, nine alignments, word wrap inside the rect, '\n' line breaks.
// Glyphs are rasterised at the size they appear on screen, so text stays
// crisp at any window size. Texts do not take pointer hits unless asked
// (raycastTarget), so a label never blocks the button under it.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    Text() {
        raycastTarget = false;
        color = Color::Hex(0x2B2F36);
    }

    const std::string& text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    int fontSize = 36;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = true;
    float lineSpacing = 1.0f;

    // Width and height the text needs without wrapping, in canvas units.
    Vector2 PreferredSize();

    void Populate(detail::UiDrawContext& ctx) override;

private:
    std::string text_;
};

}  // namespace engine

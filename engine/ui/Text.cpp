/*
 * Splits a string into lines of codepoints, measures them with the font cache and emits one
 * textured rectangle per drawable glyph. Layout works in raster pixels and serves both
 * PreferredSize, which measures unwrapped text at the nominal size, and Populate, which uses the
 * on-screen size and converts back to canvas units. Glyph rectangles sample the same shared atlas
 * as the sprites.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/detail/FontCache.h"
#include "engine/ui/detail/UiAtlas.h"
#include "engine/ui/detail/UiDraw.h"

namespace engine {
namespace {

struct Line {
    std::vector<uint32_t> codepoints;
    float width = 0;  // pixels
};

float Advance(detail::FontCache& fonts, bool bold, int px, uint32_t cp) {
    return fonts.Find(bold, px, cp).advance;
}

// Breaks into lines at '\n' and, when maxWidth > 0, between words that would overflow it.
std::vector<Line> Layout(const std::string& text, bool bold, int px, float maxWidth) {
    detail::FontCache& fonts = detail::FontCache::Get();
    std::vector<Line> lines(1);
    std::vector<uint32_t> word;
    float wordWidth = 0;
    auto flushWord = [&] {
        Line& cur = lines.back();
        // The width of a word includes its trailing space: in a 100 px box, a line of 60 and a
        // word of 45 make 105, so the word moves down. An empty line takes any word, so one wider
        // than the box overflows on its own line and is not split.
        if (maxWidth > 0 && !cur.codepoints.empty() && cur.width + wordWidth > maxWidth) {
            // Drop the trailing space of the line being closed.
            if (!cur.codepoints.empty() && cur.codepoints.back() == ' ') {
                cur.width -= Advance(fonts, bold, px, ' ');
                cur.codepoints.pop_back();
            }
            lines.push_back({});
        }
        Line& target = lines.back();
        target.codepoints.insert(target.codepoints.end(), word.begin(), word.end());
        target.width += wordWidth;
        word.clear();
        wordWidth = 0;
    };
    for (size_t i = 0; i < text.size();) {
        // NextCodepoint has to move i forward, as the loop has no step of its own.
        uint32_t cp = detail::NextCodepoint(text, i);
        if (cp == '\r') continue;
        if (cp == '\n') {
            flushWord();
            lines.push_back({});
            continue;
        }
        word.push_back(cp);
        wordWidth += Advance(fonts, bold, px, cp);
        if (cp == ' ') flushWord();
    }
    // The last word has no space or newline after it to flush it. Empty text still yields one
    // empty line, so the line count is at least 1.
    flushWord();
    return lines;
}

}  // namespace

Vector2 Text::PreferredSize() {
    detail::FontCache& fonts = detail::FontCache::Get();
    const int px = std::clamp(fontSize, 4, 256);
    std::vector<Line> lines = Layout(text_, bold, px, 0);
    float w = 0;
    for (const Line& l : lines) w = std::max(w, l.width);
    detail::FontMetrics m = fonts.Metrics(bold, px);
    return {w, m.lineHeight * lineSpacing * static_cast<float>(lines.size())};
}

void Text::Populate(detail::UiDrawContext& ctx) {
    if (text_.empty()) return;
    detail::FontCache& fonts = detail::FontCache::Get();
    if (!fonts.available()) return;
    // A font size of 36 at scale 0.5 is rasterised at 18 px and k is 2, so the glyphs still
    // measure 36 canvas units. The lower bound keeps 1 / scale finite.
    const float scale = std::max(ctx.frame.canvasScale, 1e-3f);
    const int px = std::clamp(static_cast<int>(std::lround(fontSize * scale)), 4, 256);
    const float k = 1.0f / scale;  // pixels to local canvas units
    const Vector2 min = ctx.frame.min, max = ctx.frame.max;
    const float boxW = (max.x - min.x) * scale;
    std::vector<Line> lines = Layout(text_, bold, px, wrap ? boxW : 0);
    const detail::FontMetrics m = fonts.Metrics(bold, px);
    const float lineStep = m.lineHeight * lineSpacing;
    // The last line counts only from ascender to descender, not a full step, so extra line spacing
    // does not push centred or lower text off its place.
    const float blockH = lineStep * static_cast<float>(lines.size() - 1) + (m.ascender - m.descender);

    // Relies on the order of TextAnchor, three columns per row: MiddleRight is 5, so column 2 and
    // row 1.
    const int a = static_cast<int>(alignment);
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float top;                              // local units
    if (row == 0)
        top = max.y;
    else if (row == 1)
        top = (min.y + max.y) * 0.5f + blockH * 0.5f * k;
    else
        top = min.y + blockH * k;

    const Texture* atlas = detail::UiAtlas::Get().texture().get();
    const float tw = static_cast<float>(atlas->width()), th = static_cast<float>(atlas->height());
    const uint32_t c = drawColor().ToRGBA8();
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float x;
        if (column == 0)
            x = min.x;
        else if (column == 1)
            x = (min.x + max.x) * 0.5f - line.width * 0.5f * k;
        else
            x = max.x - line.width * k;
        const float baseline = top - (m.ascender + lineStep * static_cast<float>(li)) * k;
        for (uint32_t cp : line.codepoints) {
            const detail::Glyph& g = fonts.Find(bold, px, cp);
            if (g.drawable) {
                Vector2 q0{x + g.bearingX * k, baseline + (g.bearingY - static_cast<float>(g.height)) * k};
                Vector2 q1{q0.x + static_cast<float>(g.width) * k, q0.y + static_cast<float>(g.height) * k};
                detail::AddRect(ctx, q0, q1, {g.x / tw, g.y / th},
                                {(g.x + g.width) / tw, (g.y + g.height) / th}, c, atlas);
            }
            // Spaces and other glyphs with nothing to draw still move the pen.
            x += g.advance * k;
        }
    }
}

}  // namespace engine

#pragma once
// DejaVu Sans (regular and bold) through FreeType, rasterised per pixel size
// into the interface atlas on first use. A missing font file is logged once and
// text then draws nothing (the game still runs).
#include <cstdint>
#include <map>
#include <string_view>
#include <tuple>

namespace engine::detail {

struct Glyph {
    bool drawable = false;
    int x = 0, y = 0, width = 0, height = 0;  // atlas cell
    float bearingX = 0, bearingY = 0;         // pixels from the pen to the bitmap's left and top
    float advance = 0;                        // pixels
};

struct FontMetrics {
    float ascender = 0, descender = 0, lineHeight = 0;  // pixels
};

class FontCache {
public:
    static FontCache& Get();
    bool available() const { return faces_[0] != nullptr; }
    const Glyph& Find(bool bold, int pixelSize, uint32_t codepoint);
    FontMetrics Metrics(bool bold, int pixelSize);

private:
    FontCache();
    bool Select(bool bold, int pixelSize);
    void* library_ = nullptr;  // FT_Library
    void* faces_[2] = {};      // FT_Face regular, bold
    std::map<std::tuple<bool, int, uint32_t>, Glyph> glyphs_;
    std::map<std::pair<bool, int>, FontMetrics> metrics_;
};

// Decodes one UTF-8 code point at `i` and advances it; bad bytes give U+FFFD.
uint32_t NextCodepoint(const std::string_view text, size_t& i);

}  // namespace engine::detail

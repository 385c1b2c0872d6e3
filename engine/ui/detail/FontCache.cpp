/*
 * Turns UTF-8 text into code points, and code points into glyph bitmaps in the shared interface
 * atlas, with FreeType doing the rasterising. Find and Metrics both clamp the size, look in their
 * own map, and on a miss go through Select before reading the face. The pixel size is state held
 * by the face itself, so Select has to run before each load or metrics read. Results, failures
 * included, stay cached, so a glyph that could not be made is not tried again.
 */
#include "engine/ui/detail/FontCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/ui/detail/UiAtlas.h"

namespace engine::detail {
namespace {

const char* const kFontFiles[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

}  // namespace

// The first byte is read without a bounds test, so i must be below s.size(). Every path moves i
// forward, so a loop over the text ends.
uint32_t NextCodepoint(const std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot start a
    // sequence, which is skipped alone.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
        ++i;
        return 0xFFFD;
    }
    if (i + static_cast<size_t>(extra) >= s.size()) {  // truncated sequence at the end
        i = s.size();
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload bits. For C3 A9, extra is 1, 0xC3 & 0x1F is 3, and
    // the loop gives (3 << 6) | 0x29 = 0xE9.
    uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = byte(i + static_cast<size_t>(k));
        if ((cc >> 6) != 2) {
            // Stops at the offending byte without consuming it, so a valid character right after a
            // broken sequence is still decoded.
            i += static_cast<size_t>(k);
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

FontCache& FontCache::Get() {
    static auto* cache = new FontCache();  // never destroyed: glyphs are used until exit
    return *cache;
}

FontCache::FontCache() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        Debug::LogError("UI: FreeType did not start; text will not be drawn");
        return;
    }
    library_ = lib;
    for (int i = 0; i < 2; ++i) {
        FT_Face face = nullptr;
        if (FT_New_Face(lib, kFontFiles[i], 0, &face) != 0) {
            Debug::LogError(std::string("UI: cannot open the font ") + kFontFiles[i] +
                            " (package fonts-dejavu-core)" + (i ? "; bold text uses the regular face" : ""));
            face = nullptr;
        }
        faces_[i] = face;
    }
    if (!faces_[1]) faces_[1] = faces_[0];
}

bool FontCache::Select(bool bold, int px) {
    FT_Face face = static_cast<FT_Face>(faces_[bold ? 1 : 0]);
    return face && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px)) == 0;
}

FontMetrics FontCache::Metrics(bool bold, int px) {
    px = std::clamp(px, 4, 256);
    auto key = std::make_pair(bold, px);
    if (auto it = metrics_.find(key); it != metrics_.end()) return it->second;
    FontMetrics m;
    if (Select(bold, px)) {
        FT_Face face = static_cast<FT_Face>(faces_[bold ? 1 : 0]);
        // FreeType gives these in 1/64 pixel.
        m.ascender = static_cast<float>(face->size->metrics.ascender) / 64.0f;
        m.descender = static_cast<float>(face->size->metrics.descender) / 64.0f;
        m.lineHeight = static_cast<float>(face->size->metrics.height) / 64.0f;
    } else {
        // Without a usable face layout still gets proportionate numbers: 20 px gives 16, -4 and
        // 24.
        m = {px * 0.8f, -px * 0.2f, px * 1.2f};
    }
    metrics_[key] = m;
    return m;
}

const Glyph& FontCache::Find(bool bold, int px, uint32_t cp) {
    px = std::clamp(px, 4, 256);
    auto key = std::make_tuple(bold, px, cp);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    if (Select(bold, px)) {
        FT_Face face = static_cast<FT_Face>(faces_[bold ? 1 : 0]);
        FT_UInt index = FT_Get_Char_Index(face, cp);
        // Index 0 is the font's missing-glyph slot, so an unknown character is drawn as a question
        // mark.
        if (index == 0 && cp != ' ') index = FT_Get_Char_Index(face, '?');
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) == 0) {
            FT_GlyphSlot slot = face->glyph;
            const FT_Bitmap& bm = slot->bitmap;
            g.advance = static_cast<float>(slot->advance.x) / 64.0f;
            g.bearingX = static_cast<float>(slot->bitmap_left);
            g.bearingY = static_cast<float>(slot->bitmap_top);
            g.width = static_cast<int>(bm.width);
            g.height = static_cast<int>(bm.rows);
            UiAtlas& atlas = UiAtlas::Get();
            // A glyph with no bitmap, such as a space, or one the atlas refuses keeps its advance
            // but stays undrawable.
            if (g.width > 0 && g.height > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY &&
                atlas.Allocate(g.width, g.height, g.x, g.y)) {
                Texture& t = *atlas.texture();
                for (int row = 0; row < g.height; ++row) {
                    const unsigned char* src = bm.buffer + row * bm.pitch;
                    int ty = g.y + (g.height - 1 - row);  // bitmap rows run top-down, the atlas bottom-up
                    uint32_t* dst = t.pixels() + static_cast<size_t>(ty) * t.width() + g.x;
                    for (int col = 0; col < g.width; ++col)
                        dst[col] = 0x00FFFFFFu | (static_cast<uint32_t>(src[col]) << 24);
                }
                t.MarkDirty(g.y, g.y + g.height);
                g.drawable = true;
            }
        }
    }
    // Map entries do not move on insertion, so references returned earlier stay valid.
    return glyphs_[key] = g;
}

}  // namespace engine::detail

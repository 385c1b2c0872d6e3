#include "engine/render/detail/NearestUpscaler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using engine::detail::NearestUpscaler;

namespace {

// Each source pixel holds its own coordinates, so an output pixel names the one it came from.
std::vector<uint32_t> Coordinates(int w, int h) {
    std::vector<uint32_t> p(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p[static_cast<size_t>(y) * w + x] = 0xff000000u | (y << 12) | x;
    return p;
}

}  // namespace

// The source pixel under each output pixel's centre, as a GPU's nearest filter picks it,
// at the quality steps' scales, sizes that do not divide, the same size and a shrink.
TEST(NearestUpscaler, PicksTheSourcePixelUnderEachOutputCentre) {
    struct Case {
        int sw, sh, dw, dh;
    };
    NearestUpscaler up;  // one upscaler across sizes: its maps must follow each change
    for (Case c : {Case{1024, 576, 1280, 720}, Case{640, 360, 1280, 720}, Case{858, 482, 1280, 720},
                   Case{3, 2, 7, 5}, Case{5, 4, 5, 4}, Case{9, 9, 4, 3}, Case{1, 1, 3, 200}}) {
        const std::vector<uint32_t> src = Coordinates(c.sw, c.sh);
        std::vector<uint32_t> dst(static_cast<size_t>(c.dw) * c.dh, 0);
        up.Run(src.data(), c.sw, c.sh, dst.data(), c.dw, c.dh, false);
        int wrong = 0;
        for (int y = 0; y < c.dh; ++y)
            for (int x = 0; x < c.dw; ++x) {
                const int sx = static_cast<int>((x + 0.5) * c.sw / c.dw);
                const int sy = static_cast<int>((y + 0.5) * c.sh / c.dh);
                if (dst[static_cast<size_t>(y) * c.dw + x] != src[static_cast<size_t>(sy) * c.sw + sx])
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0) << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh;
    }
}

// Swapping red and blue on the way, on rows wide enough for the four-pixel
// blocks and on a narrow one, after a run without the swap on the same sizes.
TEST(NearestUpscaler, SwapsRedAndBlueWhenAsked) {
    auto swapped = [](uint32_t p) { return (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu); };
    NearestUpscaler up;
    for (int sw : {16, 2}) {
        std::vector<uint32_t> src(static_cast<size_t>(sw));
        for (int x = 0; x < sw; ++x)
            src[static_cast<size_t>(x)] = 0x80000000u | (x << 16) | (x + 100) << 8 | (x + 50);
        const int dw = sw * 5 / 4;
        std::vector<uint32_t> plain(static_cast<size_t>(dw)), turned(static_cast<size_t>(dw));
        up.Run(src.data(), sw, 1, plain.data(), dw, 1, false);
        up.Run(src.data(), sw, 1, turned.data(), dw, 1, true);
        for (int x = 0; x < dw; ++x) {
            EXPECT_EQ(turned[static_cast<size_t>(x)], swapped(plain[static_cast<size_t>(x)]))
                << sw << " at " << x;
            EXPECT_EQ(plain[static_cast<size_t>(x)], src[static_cast<size_t>((x + 0.5) * sw / dw)])
                << sw << " at " << x;
        }
    }
}

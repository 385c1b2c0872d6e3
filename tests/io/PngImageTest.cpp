// The PNG decoder on pictures built here chunk by chunk, so each case holds
// exactly the fault it names: every colour type into RGBA, and broken,
// truncated and oversized files refused with a reason and no picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/PngImage.h"
#include "engine/render/RenderService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PngSprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "tests/io/PngTestFile.h"
#include "tests/support/TempFolder.h"

using engine::PngImage;
using engine::PngLimits;
using pngtest::Chunk;
using pngtest::Encode;
using pngtest::PngSpec;
using pngtest::Put32;

namespace {

// Packs pixels written as 0xRRGGBBAA into bytes in the order R, G, B, A. It serves both as raw
// rows for Encode and as the expected decoder output, so 0xFF000080 is red at about half opacity
// in either role.
std::string Rgba(std::initializer_list<uint32_t> pixels) {
    std::string out;
    for (uint32_t p : pixels) Put32(out, p);
    return out;
}

class PngImageTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Debug::SetQuiet(true); }
    // Refused pictures leave messages in the captured log, so it is emptied after each test to
    // keep them out of the next one's checks.
    void TearDown() override {
        engine::Debug::SetQuiet(false);
        engine::Debug::ClearCaptured();
    }
};

}  // namespace

TEST_F(PngImageTest, EveryColourTypeBecomesRgbaTopRowFirst) {
    struct Case {
        const char* name;
        PngSpec spec;
        std::string rgba;  // expected, R G B A per pixel, top row first
    };
    // Each spec gives width, height, bit depth, colour type, raw rows and extra chunks. Strings
    // holding zero bytes are built with an explicit length, since they would otherwise end at the
    // first one. In the palette case the indices are 1 then 0; entry 1 is blue with alpha 0 and
    // entry 0 is red with alpha 255, which gives 0000FF00 and FF0000FF. Colour types without alpha
    // come out opaque.
    const Case cases[] = {
        {"rgba",
         {2, 2, 8, 6, Rgba({0xFF000080, 0x00FF00FF, 0x0000FFFF, 0x00000000}), ""},
         Rgba({0xFF000080, 0x00FF00FF, 0x0000FFFF, 0x00000000})},
        {"rgb", {2, 1, 8, 2, std::string("\xff\x00\x00\x00\x00\xff", 6), ""}, Rgba({0xFF0000FF, 0x0000FFFF})},
        {"grey",
         {3, 1, 8, 0, std::string("\x00\x80\xff", 3), ""},
         Rgba({0x000000FF, 0x808080FF, 0xFFFFFFFF})},
        {"grey+alpha", {1, 2, 8, 4, std::string("\xff\x00\x00\xff", 4), ""}, Rgba({0xFFFFFF00, 0x000000FF})},
        {"palette+tRNS",
         {2, 1, 8, 3, std::string("\x01\x00", 2),
          Chunk("PLTE", std::string("\xff\x00\x00\x00\x00\xff", 6)) +
              Chunk("tRNS", std::string("\xff\x00", 2))},
         Rgba({0x0000FF00, 0xFF0000FF})},
        {"rgba16", {1, 1, 16, 6, std::string("\xff\xff\x00\x00\x00\x00\xff\xff", 8), ""}, Rgba({0xFF0000FF})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto image = PngImage::Decode(pngtest::Bytes(Encode(c.spec)), &error);
        ASSERT_TRUE(image) << error;
        EXPECT_EQ(image->width(), static_cast<int>(c.spec.width));
        EXPECT_EQ(image->height(), static_cast<int>(c.spec.height));
        // Comparing the whole buffers checks the number of bytes as well as the pixel order and
        // the channel order.
        EXPECT_EQ(std::string(image->rgba().begin(), image->rgba().end()), c.rgba);
    }
}

TEST_F(PngImageTest, BrokenTruncatedAndOversizedFilesAreRefused) {
    const PngSpec good{4, 4, 8, 6, std::string(64, '\x7f'), ""};
    const std::string whole = Encode(good);
    std::string badCrc = whole;
    badCrc[29] ^= 0x01;  // the header chunk's CRC (8 signature + 8 length/type + 13 data)
    std::string badData = whole;
    // The closing chunk takes the last 12 bytes and the data chunk's CRC the 4 before them, so
    // stepping back 18 lands on the next to last byte of the compressed data.
    badData[whole.size() - 12 - 6] ^= 0x55;  // inside the compressed data, before its CRC
    // Headers announcing large pictures over a few bytes of data: refused before any pixel memory.
    auto header = [](uint32_t w, uint32_t h) { return Encode({w, h, 8, 6, "", ""}); };
    struct Case {
        const char* name;
        std::string bytes;
        PngLimits limits;
        std::string mentions;
    };
    // Cases that set one limit leave the other limits at their defaults. The good picture has 4 *
    // 4 = 16 pixels, so a pixel cap of 15 is the tightest one that must refuse it.
    const Case cases[] = {
        {"empty", "", {}, "not a PNG"},
        {"text", "{\"Version\": 1}", {}, "not a PNG"},
        {"signature only", whole.substr(0, 8), {}, "bad PNG header"},
        {"cut in the header", whole.substr(0, 20), {}, "bad PNG header"},
        {"cut in the data", whole.substr(0, whole.size() - 20), {}, "bad PNG data"},
        {"header CRC", badCrc, {}, "bad PNG header"},
        {"corrupt data", badData, {}, "bad PNG data"},
        {"zero width", header(0, 4), {}, "bad PNG header"},
        {"too wide", header(5000, 1), {}, "larger than allowed"},
        {"too many pixels", header(3000, 3000), {}, "larger than allowed"},
        {"past the format's limit", header(0x7FFFFFFF, 0x7FFFFFFF), {}, ""},
        {"over an icon's cap", whole, {.maxSide = 2}, "4x4 is larger than allowed"},
        {"over a pixel cap", whole, {.maxPixels = 15}, "larger than allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(PngImage::Decode(pngtest::Bytes(c.bytes), &error, c.limits));
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
    std::string error;
    // The same picture with both caps exactly at its size, side 4 and 16 pixels, so an off-by-one
    // in either comparison shows here.
    EXPECT_TRUE(PngImage::Decode(pngtest::Bytes(whole), &error, {.maxSide = 4, .maxPixels = 16}))
        << "the caps are inclusive";
}

TEST_F(PngImageTest, FilesBecomeUprightSprites) {
    testkit::TempFolder folder{"png-test"};
    // Top row red, bottom row blue.
    std::ofstream(folder / "icon.png", std::ios::binary)
        << Encode({1, 2, 8, 6, Rgba({0xFF0000FF, 0x0000FFFF}), ""});
    std::ofstream(folder / "broken.png", std::ios::binary) << "not a picture";

    const auto sprite = engine::PngSprite::FromFile(folder / "icon.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->width, 1);
    EXPECT_EQ(sprite->height, 2);
    ASSERT_TRUE(sprite->texture);
    // Texture rows run bottom to top: row 1 is the picture's top.
    EXPECT_EQ(sprite->texture->GetPixel(0, 1), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(sprite->texture->GetPixel(0, 0), engine::Color(0, 0, 1, 1));

    struct Case {
        const char* name;
        PngLimits limits;
        std::string mentions;
    };
    // A cap of 16 bytes is below any PNG, whose signature and header chunk alone take 33 bytes.
    // The last two entries use the valid icon, so only the limits can be the cause of the refusal.
    const Case refused[] = {
        {"missing.png", {}, "no file"},
        {"broken.png", {}, "not a PNG"},
        {"icon.png", {.maxFileBytes = 16}, "cannot read"},
        {"icon.png", {.maxSide = 1}, "larger than allowed"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(PngImage::Load(folder / c.name, &error, c.limits));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        // Load may have logged the same name, so its messages are dropped; the last message
        // checked below must then come from FromFile.
        engine::Debug::ClearCaptured();
        EXPECT_EQ(engine::PngSprite::FromFile(folder / c.name, c.limits), nullptr);
        // Fatal, because back() on an empty list would be undefined.
        ASSERT_FALSE(engine::Debug::Captured().empty());
        EXPECT_NE(engine::Debug::Captured().back().text.find(c.name), std::string::npos)
            << "the log names the file";
    }
}

// The path a downloaded icon takes to the screen: decoded, made a sprite, drawn
// by an interface image in the real renderer, upright and in its own colours.
TEST_F(PngImageTest, ADecodedIconIsDrawnUprightOnACanvas) {
    using namespace engine;
    Engine engine;
    auto* render = engine.AddService(std::make_unique<RenderService>(
        RenderOptions{.backend = RenderBackend::Headless, .width = 320, .height = 180, .quality = 2}));
    // The service may end up with another backend than the one asked for. Without offscreen GL
    // there are no pixels to read, so the test is skipped and not failed.
    if (render->backend() != RenderBackend::Headless)
        GTEST_SKIP() << "no offscreen GL: " << render->failure();
    // 8x8: the top half red, the bottom half blue.
    std::string rows;
    // Rows are written top first, as PNG stores them, so y below 4 is the upper, red half.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) Put32(rows, y < 4 ? 0xFF0000FF : 0x0000FFFF);
    const auto picture = PngImage::Decode(pngtest::Bytes(Encode({8, 8, 8, 6, rows, ""})));
    ASSERT_TRUE(picture);
    Canvas* canvas = UiFactory::CreateCanvas("Promotion");
    Image* icon =
        UiFactory::Panel(canvas->gameObject(), UiRect::Center({600, 600}), Color::white(), "PromoImage");
    icon->type = ImageType::Simple;
    icon->sprite = PngSprite::FromImage(*picture, "NativeAds_0.png");
    // One frame has to run before the pixels are read, as that is when the canvas is drawn.
    engine.Frame(1.0 / 60);

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(render->ReadPixels(rgba, w, h));
    const ScreenRect r = icon->GetComponent<RectTransform>()->screenRect();
    auto at = [&](float fx, float fy) {  // a point of the icon's rect, from its bottom-left
        const int x = static_cast<int>(r.x + r.width * fx), y = static_cast<int>(r.y + r.height * fy);
        // The rect is measured from the bottom of the screen while the rows of `rgba` start at the
        // top, so y is flipped: with a height of 180, y = 0 is row 179. Each pixel takes four
        // bytes, and the alpha is left out of the result.
        const uint8_t* p = &rgba[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // The heights 0.2 and 0.8 stay clear of the colour change at 0.5 and of the icon's edges,
    // where filtering could blend colours and break the exact comparison.
    for (float fx : {0.2f, 0.5f, 0.8f}) {
        EXPECT_EQ(at(fx, 0.8f), (std::vector<int>{255, 0, 0})) << "the picture's top row is at the top";
        EXPECT_EQ(at(fx, 0.2f), (std::vector<int>{0, 0, 255}));
    }
}

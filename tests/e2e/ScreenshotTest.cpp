// Render checks: offscreen screenshots of each scene are not blank and show
// their interface; a script clicking buttons by name drives the menus.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/PrefsStore.h"

#include "TaxiRun.h"

namespace fs = std::filesystem;
using e2e::RunTaxi;
using e2e::TempDir;

namespace {

// Pixels lie row by row from the top, four bytes each with no padding between rows, so rgba holds
// width * height * 4 bytes once ReadPng has succeeded. At does no bounds check.
struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    // The cast widens the sum before it is multiplied. In a picture 1280 wide, pixel (2, 1) starts
    // at byte (1 * 1280 + 2) * 4 = 5128.
    const unsigned char* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Reads in libpng's two steps: the header gives the size, then the pixels are decoded into the
// buffer. If the second step fails, out already has its new size, so its contents count only when
// this returns true.
bool ReadPng(const fs::path& file, Image& out) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, file.c_str())) return false;
    // Must be set between the two steps: libpng converts whatever the file holds to this layout,
    // and PNG_IMAGE_SIZE below depends on it.
    img.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(img.width);
    out.height = static_cast<int>(img.height);
    out.rgba.resize(PNG_IMAGE_SIZE(img));
    // A row stride of 0 means tightly packed rows, which At and the loops below rely on.
    return png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr) != 0;
}

// Share of pixels close to a colour, and the luminance spread of the picture.
double Share(const Image& im, int r, int g, int b, int tolerance = 24) {
    size_t n = 0, total = static_cast<size_t>(im.width) * im.height;
    for (size_t i = 0; i < total; ++i) {
        const unsigned char* p = &im.rgba[i * 4];
        // Each match adds 1. The tolerance applies to each channel separately and includes its
        // limit: for green 0xC2 (194) and 24, values 170 to 218 pass. Alpha is ignored.
        n += std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
             std::abs(p[2] - b) <= tolerance;
    }
    return static_cast<double>(n) / total;
}

// Standard deviation of the luminance, gathered in one pass from the sum and the sum of squares.
// One flat colour gives about 0; half black and half white gives 127.5.
double LuminanceSpread(const Image& im) {
    double sum = 0, sq = 0;
    size_t total = static_cast<size_t>(im.width) * im.height;
    for (size_t i = 0; i < total; ++i) {
        const unsigned char* p = &im.rgba[i * 4];
        double l = 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
        sum += l;
        sq += l * l;
    }
    double mean = sum / total;
    // Rounding can push the variance of a flat picture just below zero, and the square root would
    // then be NaN.
    return std::sqrt(std::max(0.0, sq / total - mean * mean));
}

}  // namespace

struct ShownScene {
    const char* scene;
    // Seconds into the run at which the picture is taken; the run itself lasts half a second
    // longer.
    double at;
    int r, g, b;      // a colour the scene's interface must show
    double minShare;  // of the picture
};

// Every shown scene, each its own entry so that the runs go side by side.
class SceneShot : public ::testing::TestWithParam<ShownScene> {};

// Each run has its own folder for picture, log and game data, so entries running at the same time
// cannot overwrite each other's files.
TEST_P(SceneShot, HasContentAndInterface) {
    const ShownScene& c = GetParam();
    TempDir d;
    fs::path shot = d.path() / "shot.png";
    ASSERT_EQ(
        RunTaxi({"--headless", "--scene", c.scene, "--seconds", std::to_string(c.at + 0.5), "--screenshot",
                 shot.string(), "--at", std::to_string(c.at), "--data-dir", d.path().string()},
                d.path() / "out.txt"),
        0);
    Image im;
    ASSERT_TRUE(ReadPng(shot, im));
    EXPECT_EQ(im.width, 1280);
    EXPECT_EQ(im.height, 720);
    // Needed beside the colour check, which a picture filled with just that colour would pass.
    EXPECT_GT(LuminanceSpread(im), 10.0) << "not a blank picture";
    EXPECT_GT(Share(im, c.r, c.g, c.b), c.minShare);
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneShot,
                         ::testing::Values(ShownScene{"Splash", 1.0, 0xFF, 0xC2, 0x1A, 0.3},
                                           ShownScene{"MainMenu", 1.0, 0xFF, 0xC2, 0x1A, 0.02},
                                           ShownScene{"_GamePlay", 2.5, 0x1E, 0x24, 0x30, 0.01},
                                           ShownScene{"LoadScreen", 1.0, 0x1E, 0x2A, 0x50, 0.3},
                                           ShownScene{"TestTrack", 1.0, 0x6D, 0xBB, 0x4A, 0.05}),
                         [](const auto& info) {
                             // Test names are built from the scene without its underscores, so
                             // "_GamePlay" becomes "GamePlay"; they must stay unique within the
                             // suite.
                             std::string name = info.param.scene;
                             std::erase(name, '_');
                             return name;
                         });

// --size sets the frame the picture is taken of; the interface fits every shape.
TEST(Screenshots, TakeTheSizeAsked) {
    for (const char* size : {"1600x720", "1024x768"}) {
        TempDir d;
        fs::path shot = d.path() / "shot.png";
        ASSERT_EQ(RunTaxi({"--headless", "--scene", "_GamePlay", "--seconds", "3", "--screenshot",
                           shot.string(), "--at", "2.5", "--size", size, "--data-dir", d.path().string()},
                          d.path() / "out.txt"),
                  0)
            << size;
        Image im;
        ASSERT_TRUE(ReadPng(shot, im)) << size;
        EXPECT_EQ(std::to_string(im.width) + "x" + std::to_string(im.height), size);
        EXPECT_GT(Share(im, 0x1E, 0x24, 0x30), 0.01) << size << ": the HUD's dark panels show";
    }
}

TEST(Screenshots, ScriptClicksButtonsByName) {
    TempDir d;
    fs::path script = d.path() / "menu.txt";
    // The temporary stream closes at the end of this statement, so the whole script is on disk
    // before the game starts.
    std::ofstream(script) << "# a free ride in the night city, with the vehicle the garage shows\n"
                             "0.5 click AcceptPolicyButton\n"
                             "0.8 click PlayButton\n"
                             "1.1 click FreeModeButton\n"
                             "1.4 click ContinueButton\n"
                             "1.7 click NightButton\n"
                             "2.0 click DriveButton\n";
    fs::path telemetry = d.path() / "t.jsonl";
    ASSERT_EQ(RunTaxi({"--headless", "--scene", "MainMenu", "--seconds", "7", "--script", script.string(),
                       "--telemetry", telemetry.string(), "--data-dir", d.path().string()},
                      d.path() / "out.txt"),
              0);
    // Opened only after the run has exited, to read what the clicks left stored.
    engine::PrefsStore profile(d.path() / "profile.db");
    EXPECT_EQ(profile.GetString("EnvironmentTime"), "Night");
    EXPECT_EQ(profile.GetInt("Mode"), 0);
    std::ifstream in(telemetry);
    std::string line, last;
    while (std::getline(in, line)) last = line;
    // Only the final telemetry line is kept, so this checks where the run ended. With no
    // telemetry, last stays empty and both checks fail.
    EXPECT_NE(last.find("CityNight"), std::string::npos) << last;
    EXPECT_NE(last.find("_GamePlay"), std::string::npos) << last;
}

TEST(Screenshots, BadScriptsAreRefusedWithTheirLine) {
    TempDir d;
    fs::path script = d.path() / "bad.txt";
    std::ofstream(script) << "0.5 click NightButton\nsoon key down W\n";
    EXPECT_EQ(RunTaxi({"--headless", "--scene", "MainMenu", "--seconds", "1", "--script", script.string(),
                       "--data-dir", d.path().string()},
                      d.path() / "out.txt"),
              2);
    std::ifstream in(d.path() / "out.txt");
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(all.find("bad.txt:2"), std::string::npos) << all;
}

/*
 * Checks the game's sound clips from two sides: what the library returns by name, and how WAV
 * bytes decode. The first tests measure returned clips for length, loudness, pitch and a smooth
 * loop seam. The decoding test builds small WAV images in memory and compares the decoded result,
 * or the logged refusal, with a table. The last test joins both sides by writing such images to a
 * temporary folder and loading it over the built-in clips. Library and captured log are shared
 * through static calls, so that test clears both before it loads.
 */
#include "engine/audio/ClipLibrary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Debug.h"
#include "tests/support/TempFolder.h"

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::ClipLibrary;

namespace {

float Peak(const AudioClip& c) {
    float m = 0;
    for (float x : c.samples()) m = std::max(m, std::fabs(x));
    return m;
}

float Rms(const AudioClip& c) {
    // Summed in double so that many small squares are not lost to float rounding. An empty clip
    // gives 0/0, a NaN, which fails the greater-than check that uses this.
    double s = 0;
    for (float x : c.samples()) s += double(x) * x;
    return static_cast<float>(std::sqrt(s / c.samples().size()));
}

// Frequency from upward zero crossings (good enough for a plain tone).
double PitchOf(const AudioClip& c) {
    const auto& s = c.samples();
    int crossings = 0;
    // Neighbouring samples are compared directly, so this holds for mono only; stereo samples are
    // interleaved. In a 0.2 s clip one crossing more or less shifts the result by 5 Hz, hence the
    // tolerances in the checks.
    for (size_t i = 1; i < s.size(); ++i) crossings += s[i - 1] < 0 && s[i] >= 0;
    return crossings / c.length();
}

TEST(ClipLibrary, EveryNamedClipIsThereShortSoftAndUnclipped) {
    struct Group {
        std::vector<const char*> names;
        float maxSeconds;
    };
    const Group groups[] = {
        {{"buttonClickClip", "coinPopClip", "coinPickClip", "purchaseClip", "levelCompleteClip",
          "levelfailedClip", "CrashClip", "coinsCounting", "bipClip", "beepClip", "changePieceClip",
          "cameraShutterClip", "upgradeClip", "three", "two", "one", "go", "checkpointSound", "horn"},
         1.5f},
        {{"MaleThanku", "FemaleThanku", "MaleScream", "FemaleScream", "CallTaxiMan", "CallTaxiFemale",
          "SlowDownMale", "SlowDownFemale", "CrazyMale", "CrazyFemale", "deathSound1", "deathSound2",
          "deathSound3"},
         1.5f},
        {{"engineLoop", "rainLoop", "menuMusic", "cityMusic", "stuntMusic"}, 12.0f},
    };
    for (const Group& g : groups)
        for (const char* name : g.names) {
            AudioClipPtr c = ClipLibrary::Get(name);
            // A missing clip ends the test here, before the lines below dereference it.
            ASSERT_TRUE(c) << name;
            EXPECT_EQ(c->name(), name);
            EXPECT_GT(c->frames(), 0u) << name;
            EXPECT_LE(c->length(), g.maxSeconds) << name;
            EXPECT_LE(Peak(*c), 0.6f) << name << " is not soft";
            EXPECT_GT(Rms(*c), 0.02f) << name << " is nearly silent";
        }
    EXPECT_LE(ClipLibrary::Get("buttonClickClip")->length(), 0.025f);  // clicks are 20 ms

    // The count-down: 440 Hz beeps and an 880 Hz go.
    EXPECT_NEAR(PitchOf(*ClipLibrary::Get("three")), 440, 10);
    EXPECT_NEAR(PitchOf(*ClipLibrary::Get("go")), 880, 15);

    EXPECT_FALSE(ClipLibrary::Get("noSuchClip"));
    EXPECT_TRUE(engine::Debug::Contains("no clip named 'noSuchClip'"));
}

TEST(ClipLibrary, LoopsHaveNoStepAtTheSeam) {
    for (const char* name : {"engineLoop", "rainLoop", "menuMusic", "cityMusic", "stuntMusic"}) {
        AudioClipPtr c = ClipLibrary::Get(name);
        ASSERT_TRUE(c) << name;
        const auto& s = c->samples();
        // The limit comes from the clip itself: noisy loops may have a larger seam than smooth
        // ones.
        float largestStep = 0;
        for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
        // Going round from the last sample to the first must look like any other step.
        EXPECT_LE(std::fabs(s.front() - s.back()), largestStep) << name;
    }
}

// A RIFF/WAVE image: one format chunk and one data chunk holding `data`.
std::vector<unsigned char> Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                               const std::vector<unsigned char>& data, uint32_t dataSizeField = 0) {
    std::vector<unsigned char> b;
    // WAV numbers are little-endian, so the low byte goes first whatever the host's order.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(static_cast<unsigned char>(v));
        b.push_back(static_cast<unsigned char>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(t[i]));
    };
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    u32(36 + static_cast<uint32_t>(data.size()));
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(format);
    u16(channels);
    u32(rate);
    // Bytes per second: 22050 Hz, 2 channels and 16 bits give 88200.
    u32(rate * channels * bits / 8);
    u16(static_cast<uint16_t>(channels * bits / 8));
    u16(bits);
    tag("data");
    // Zero means the true size; another value lets a test claim more data than follows.
    u32(dataSizeField ? dataSizeField : static_cast<uint32_t>(data.size()));
    for (unsigned char c : data) b.push_back(c);
    return b;
}

std::vector<unsigned char> FloatBytes(std::initializer_list<float> v) {
    std::vector<unsigned char> out(v.size() * 4);
    // Copies the floats in host byte order, which matches the WAV layout on little-endian
    // machines.
    std::memcpy(out.data(), v.begin(), out.size());
    return out;
}

TEST(WavDecoding, ReadsTheCommonEncodingsAndRefusesBrokenFiles) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        // Zero also makes the two expectations below irrelevant, as the loop stops after checking
        // the log.
        int channels;  // 0: refused
        float firstSample;
        size_t frames;
    };
    auto riffOnly = Wav(1, 1, 8000, 16, {});
    riffOnly.resize(12);
    // A float format chunk, then a second one saying 8-bit PCM: the second one rules.
    auto twoFormats = Wav(3, 1, 8000, 32, {});
    // Keeps 12 bytes of RIFF header and the 24-byte format chunk, cutting off the empty data
    // chunk.
    twoFormats.resize(36);
    for (unsigned char c : Wav(1, 1, 8000, 8, {0xC0, 0x80, 0x40})) twoFormats.push_back(c);
    twoFormats.erase(twoFormats.begin() + 36, twoFormats.begin() + 48);  // drop the second RIFF header
    auto pastEnd = Wav(1, 1, 8000, 16, {0, 0});
    // Offset 16 is the low byte of the format chunk's size, so 16 becomes 255 in a 46-byte file.
    pastEnd[16] = 0xFF;  // the format chunk claims far more bytes than the file has
    // Expected samples are scaled to full range: 16-bit 0x4000 is 16384/32768 = 0.5, and unsigned
    // 8-bit 0xC0 is (192-128)/128 = 0.5. The truncated case has 3 bytes, one whole 16-bit frame
    // and a leftover byte.
    const Case cases[] = {
        {"16-bit stereo", Wav(1, 2, 22050, 16, {0x00, 0x40, 0x00, 0xC0}), 2, 0.5f, 1},
        {"8-bit mono", Wav(1, 1, 8000, 8, {0xC0, 0x80}), 1, 0.5f, 2},
        {"24-bit mono", Wav(1, 1, 44100, 24, {0x00, 0x00, 0xC0}), 1, -0.5f, 1},
        {"float mono", Wav(3, 1, 48000, 32, FloatBytes({0.25f, -0.25f})), 1, 0.25f, 2},
        {"a second format chunk", twoFormats, 1, 0.5f, 3},
        {"truncated data keeps what is there", Wav(1, 1, 8000, 16, {0x00, 0x40, 0x00}, 1000), 1, 0.5f, 1},
        {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, 0, 0, 0},
        {"no chunks", riffOnly, 0, 0, 0},
        {"chunk past the end", pastEnd, 0, 0, 0},
        {"three channels", Wav(1, 3, 8000, 16, {0, 0, 0, 0, 0, 0}), 0, 0, 0},
        {"rate out of range", Wav(1, 1, 1000, 16, {0, 0}), 0, 0, 0},
        {"compressed", Wav(2, 1, 8000, 4, {0, 0}), 0, 0, 0},
        {"no samples", Wav(1, 1, 8000, 16, {}), 0, 0, 0},
    };
    for (const Case& c : cases) {
        AudioClipPtr clip = AudioClip::FromWavBytes(c.bytes, "w", c.what);
        if (c.channels == 0) {
            EXPECT_FALSE(clip) << c.what;
            // The log is not cleared between cases; distinct labels keep one refusal from passing
            // for another.
            EXPECT_TRUE(engine::Debug::Contains(std::string("Audio: ") + c.what + ": ")) << c.what;
            continue;
        }
        ASSERT_TRUE(clip) << c.what;
        EXPECT_EQ(clip->channels(), c.channels) << c.what;
        EXPECT_EQ(clip->frames(), c.frames) << c.what;
        EXPECT_FLOAT_EQ(clip->samples()[0], c.firstSample) << c.what;
    }
}

TEST(ClipLibrary, AWavFileReplacesTheSynthesisedClip) {
    const testkit::TempFolder dir("taxi-clip-library-test");
    auto write = [&](const char* name, const std::vector<unsigned char>& bytes) {
        // The stream is a temporary, so the file is flushed and closed when this statement ends,
        // before the folder is loaded.
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    };
    write("coinPickClip.wav", Wav(1, 2, 22050, 16, {0x00, 0x40, 0x00, 0xC0, 0x00, 0x20, 0x00, 0xE0}));
    write("beepClip.wav", {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v'});
    engine::Debug::ClearCaptured();
    ClipLibrary::Clear();
    ClipLibrary::Load(dir.path());

    AudioClipPtr coin = ClipLibrary::Get("coinPickClip");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->channels(), 2);
    EXPECT_EQ(coin->frequency(), 22050);
    EXPECT_EQ(coin->frames(), 2u);
    // Index 2 is the left sample of the second frame: 0x2000 is 8192/32768 = 0.25.
    EXPECT_FLOAT_EQ(coin->samples()[2], 0.25f);

    // A broken file is named in the log and the synthesised clip stays.
    AudioClipPtr beep = ClipLibrary::Get("beepClip");
    ASSERT_TRUE(beep);
    EXPECT_EQ(beep->channels(), 1);
    EXPECT_EQ(beep->frequency(), 48000);
    EXPECT_TRUE(engine::Debug::Contains("beepClip.wav: not a RIFF/WAVE file"));
    // Drops the clip loaded from the folder, so later tests in this process do not get it.
    ClipLibrary::Clear();
}

}  // namespace

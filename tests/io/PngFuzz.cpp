// libFuzzer target for the PNG decoder (downloaded icons are outside input).
// Mutated files get their chunk CRCs recomputed, so the search goes past the
// CRC checks into the header, palette, transparency and data paths; every
// decoded pixel is read, so a size that was not allocated shows. `--seed-corpus=DIR`
// writes a few small valid pictures of each colour type into DIR first.
// Build with clang and -DTAXI_FUZZ=ON.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <span>
#include <string>

#include "engine/core/Debug.h"
#include "engine/io/PngImage.h"
#include "tests/io/PngTestFile.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    engine::Debug::SetQuiet(true);
    const std::string flag = "--seed-corpus=";
    for (int i = 1; i < *argc; ++i) {
        const std::string arg = (*argv)[i];
        if (!arg.starts_with(flag)) continue;
        using pngtest::Chunk;
        const pngtest::PngSpec seeds[] = {
            {8, 8, 8, 6, std::string(8 * 8 * 4, '\x5a'), ""},
            {3, 5, 8, 2, std::string(3 * 5 * 3, '\x11'), ""},
            {4, 2, 8, 3, std::string("\0\1\2\0\1\2\0\1", 8),
             Chunk("PLTE", std::string("\xff\0\0\0\xff\0\0\0\xff", 9)) +
                 Chunk("tRNS", std::string("\x80", 1))},
            {2, 2, 16, 4, std::string(2 * 2 * 4, '\x33'), ""},
            {16, 1, 1, 0, std::string("\xa5\x5a", 2), ""},
        };
        int n = 0;
        for (const auto& seed : seeds)
            std::ofstream(arg.substr(flag.size()) + "/seed" + std::to_string(n++) + ".png", std::ios::binary)
                << pngtest::Encode(seed);
    }
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int) {
    size = LLVMFuzzerMutate(data, size, maxSize);
    pngtest::SealCrcs(data, size);
    return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The default limits, and an icon's, so the cap's own boundary is searched too.
    for (const engine::PngLimits& limits :
         {engine::PngLimits{}, engine::PngLimits{.maxSide = 64, .maxPixels = 1024}}) {
        std::string error;
        std::optional<engine::PngImage> image =
            engine::PngImage::Decode(std::span(data, size), &error, limits);
        if (!image) continue;
        if (image->rgba().size() != static_cast<size_t>(image->width()) * image->height() * 4 ||
            image->width() > limits.maxSide || image->height() > limits.maxSide)
            __builtin_trap();
        volatile unsigned sum = 0;
        for (uint8_t b : image->rgba()) sum = sum + b;
    }
    engine::Debug::ClearCaptured();
    return 0;
}

#pragma once
// A PNG picture decoded into RGBA8 pixels: downloaded icons and other pictures
// that come from outside. Created by Decode or Load on the thread that needs it
// (no shared state); owns its pixels. Every check happens before the pixels are
// allocated: a header announcing more than the limits allow is refused, and a
// bad or truncated file gives an error text instead of a picture.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct PngLimits {
    int maxSide = 4096;                 // width and height each, pixels
    int64_t maxPixels = 2048LL * 2048;  // width x height
    size_t maxFileBytes = 8u << 20;     // Load only: larger files are not read
};

class PngImage {
public:
    // The picture, or nullopt with a one-line reason in *error (when given):
    // not a PNG, truncated, corrupt, or larger than `limits`.
    static std::optional<PngImage> Decode(std::span<const uint8_t> bytes, std::string* error = nullptr,
                                          const PngLimits& limits = {});
    // Decode of the file's bytes; a missing, unreadable or oversized file is an error too.
    static std::optional<PngImage> Load(const std::filesystem::path& file, std::string* error = nullptr,
                                        const PngLimits& limits = {});

    int width() const { return width_; }
    int height() const { return height_; }
    // width x height x 4 bytes, R G B A, top row first; colour not premultiplied.
    const std::vector<uint8_t>& rgba() const { return rgba_; }

private:
    PngImage(int width, int height, std::vector<uint8_t> rgba)
        : width_(width), height_(height), rgba_(std::move(rgba)) {}
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> rgba_;
};

}  // namespace engine

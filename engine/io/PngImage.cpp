#include "engine/io/PngImage.h"

#include <png.h>

#include <cstring>

#include "engine/io/AtomicFile.h"

namespace engine {
namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// libpng's simplified reader keeps its longjmp recovery inside the library:
// every failure, including a stream that ends early or a bad CRC, comes back
// as a zero return with `image.message` set, and png_image_free releases what
// was allocated so far. No jump ever crosses this code's frames.
class PngReader {
public:
    PngReader() {
        std::memset(&image_, 0, sizeof image_);
        image_.version = PNG_IMAGE_VERSION;
    }
    ~PngReader() { png_image_free(&image_); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    png_image& image() { return image_; }
    std::string message() const { return image_.message[0] ? image_.message : "unknown error"; }

private:
    png_image image_;
};

}  // namespace

std::optional<PngImage> PngImage::Decode(std::span<const uint8_t> bytes, std::string* error,
                                         const PngLimits& limits) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) {
        SetError(error, "not a PNG (no PNG signature)");
        return std::nullopt;
    }
    PngReader reader;
    png_image& image = reader.image();
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        SetError(error, "bad PNG header: " + reader.message());
        return std::nullopt;
    }
    // The header is all that was read: refuse a large picture before any pixel memory exists.
    const int64_t w = image.width, h = image.height;
    if (w < 1 || h < 1 || w > limits.maxSide || h > limits.maxSide || w * h > limits.maxPixels) {
        SetError(error, "PNG of " + std::to_string(w) + "x" + std::to_string(h) +
                            " is larger than allowed (" + std::to_string(limits.maxSide) + " a side, " +
                            std::to_string(limits.maxPixels) + " pixels)");
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        SetError(error, "bad PNG data: " + reader.message());
        return std::nullopt;
    }
    return PngImage(static_cast<int>(w), static_cast<int>(h), std::move(rgba));
}

std::optional<PngImage> PngImage::Load(const std::filesystem::path& file, std::string* error,
                                       const PngLimits& limits) {
    const std::optional<std::string> bytes = ReadFileCapped(file, limits.maxFileBytes);
    if (!bytes) {
        SetError(error, FileExists(file) ? "cannot read " + file.string() + " (unreadable or over " +
                                               std::to_string(limits.maxFileBytes) + " bytes)"
                                         : "no file " + file.string());
        return std::nullopt;
    }
    std::string why;
    std::optional<PngImage> image =
        Decode(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()), &why, limits);
    if (!image) SetError(error, file.string() + ": " + why);
    return image;
}

}  // namespace engine

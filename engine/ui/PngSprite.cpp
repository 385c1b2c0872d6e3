/*
 * Copies a decoded picture into a new texture and wraps it in a sprite of the same size. FromFile
 * adds loading and a log line on failure, then hands over to FromImage.
 */
#include "engine/ui/PngSprite.h"

#include <cstring>

#include "engine/core/Debug.h"

namespace engine {

std::shared_ptr<Sprite> PngSprite::FromImage(const PngImage& image, std::string name) {
    // The name is copied here because it is moved into the sprite further down. The size is read
    // back from the texture, which may be smaller than the picture.
    auto texture = std::make_shared<Texture>(image.width(), image.height(), Color::clear(), name);
    const int w = texture->width(), h = texture->height();
    // The texture's rows run bottom to top, the picture's top to bottom. A
    // picture past the texture's size limit keeps its top-left part.
    const size_t rowBytes = static_cast<size_t>(std::min(w, image.width())) * 4;
    for (int y = 0; y < std::min(h, image.height()); ++y)
        std::memcpy(texture->pixels() + static_cast<size_t>(h - 1 - y) * w,
                    image.rgba().data() + static_cast<size_t>(y) * image.width() * 4, rowBytes);
    // Comes after the copy, because the rows were written straight through the pixel pointer.
    texture->MarkDirty();
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->texture = std::move(texture);
    sprite->width = static_cast<float>(w);
    sprite->height = static_cast<float>(h);
    return sprite;
}

std::shared_ptr<Sprite> PngSprite::FromFile(const std::filesystem::path& file, const PngLimits& limits) {
    std::string error;
    std::optional<PngImage> image = PngImage::Load(file, &error, limits);
    // Callers have to check for null. On success the sprite is named after the file without its
    // folder.
    if (!image) {
        Debug::LogWarning("No picture from " + file.string() + ": " + error);
        return nullptr;
    }
    return FromImage(*image, file.filename().string());
}

}  // namespace engine

#pragma once
// Turns a decoded PNG into an interface sprite: a texture of its own, the
// whole picture as one sprite (downloaded icons on promotion panels).
#include <filesystem>
#include <memory>
#include <string>

#include "engine/io/PngImage.h"
#include "engine/ui/Sprite.h"

namespace engine {

class PngSprite {
public:
    // A sprite showing the picture upright, linear filtering. Never null.
    static std::shared_ptr<Sprite> FromImage(const PngImage& image, std::string name = "PngSprite");
    // The picture in `file`, or null (with a log line naming the file and the
    // reason) when it is missing or not a good PNG within `limits`.
    static std::shared_ptr<Sprite> FromFile(const std::filesystem::path& file, const PngLimits& limits = {});
};

}  // namespace engine

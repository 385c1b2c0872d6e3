#pragma once
// Where one promotion handler keeps its files in the persistent data folder:
// the cached descriptor, and icon i under the image prefix + i + ".png". The
// per-handler file classes (NativeAdsUtils ...) are static fronts of one of
// these; the handlers' shared steps use it directly.
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/io/PngImage.h"
#include "engine/ui/Sprite.h"

struct PromoFileSet {
    const char* cacheFileName;
    const char* imagePrefix;

    // Icons are small pictures: anything larger is refused before decoding.
    static constexpr size_t kMaxIconBytes = 1u << 20;
    static constexpr engine::PngLimits kIconLimits{
        .maxSide = 1024, .maxPixels = 1024LL * 1024, .maxFileBytes = kMaxIconBytes};

    std::filesystem::path SettingsFilePath() const;
    bool ConfigFileExists() const;
    std::filesystem::path ImagePath(int index) const;

    // The decoded picture, or none for a missing, oversized or bad file (logged).
    static std::optional<engine::PngImage> LoadPNG(const std::filesystem::path& filePath);
    static std::shared_ptr<engine::Sprite> SpriteFromTex2d(const std::optional<engine::PngImage>& picture);
    std::shared_ptr<engine::Sprite> Sprite(int index) const;
};

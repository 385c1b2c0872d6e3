/*
 * Builds the paths of a handler's files and turns a stored icon into a sprite. Sprite chains
 * ImagePath, LoadPNG and SpriteFromTex2d, and a failure to load passes through as an empty picture
 * and then a null sprite, which callers must expect.
 */
#include "game/promo/PromoFileSet.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/io/AtomicFile.h"
#include "engine/ui/PngSprite.h"

std::filesystem::path PromoFileSet::SettingsFilePath() const {
    return engine::JoinFileName(engine::Application::persistentDataPath(), cacheFileName);
}

bool PromoFileSet::ConfigFileExists() const { return engine::FileExists(SettingsFilePath()); }

std::filesystem::path PromoFileSet::ImagePath(int index) const {
    // With the prefix "NativeAds_", index 3 gives "NativeAds_3.png".
    return engine::JoinFileName(engine::Application::persistentDataPath(),
                                std::string(imagePrefix) + std::to_string(index) + ".png");
}

std::optional<engine::PngImage> PromoFileSet::LoadPNG(const std::filesystem::path& filePath) {
    // A missing file returns without a log line, since an icon not yet downloaded is an ordinary
    // state; the warning is for files that exist but fail to load.
    if (!engine::FileExists(filePath)) return std::nullopt;
    std::string why;
    auto picture = engine::PngImage::Load(filePath, &why, kIconLimits);
    if (!picture)
        engine::Debug::LogWarning("Cross-promotion: icon " + filePath.string() + " not shown: " + why);
    return picture;
}

std::shared_ptr<engine::Sprite> PromoFileSet::SpriteFromTex2d(
    const std::optional<engine::PngImage>& picture) {
    if (!picture) return nullptr;
    return engine::PngSprite::FromImage(*picture, "PromoIcon");
}

std::shared_ptr<engine::Sprite> PromoFileSet::Sprite(int index) const {
    return SpriteFromTex2d(LoadPNG(ImagePath(index)));
}

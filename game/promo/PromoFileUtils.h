#pragma once
// The static file class of one promotion handler, over its names: each file
// class (NativeAdsUtils, ..., SelfCrossPromoUtils) derives from this with its
// own cache file name and image prefix.
#include "game/promo/PromoFileSet.h"

namespace Pellix::SelfCrossPromo {

template <class Names>
class PromoFileUtils {
public:
    static const PromoFileSet& Files() {
        static const PromoFileSet files{Names::kCacheFileName, Names::kImagePrefix};
        return files;
    }
    static std::filesystem::path GetSettingsFilePath() { return Files().SettingsFilePath(); }
    static bool ConfigFileExists() { return Files().ConfigFileExists(); }
    static std::filesystem::path GetImagePath(int index) { return Files().ImagePath(index); }
    static std::optional<engine::PngImage> LoadPNG(const std::filesystem::path& filePath) {
        return PromoFileSet::LoadPNG(filePath);
    }
    static std::shared_ptr<engine::Sprite> SpriteFromTex2d(const std::optional<engine::PngImage>& picture) {
        return PromoFileSet::SpriteFromTex2d(picture);
    }
    static std::shared_ptr<engine::Sprite> GetSprite(int index) { return Files().Sprite(index); }
};

}  // namespace Pellix::SelfCrossPromo

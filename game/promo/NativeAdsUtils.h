#pragma once
// The files of the native ads panels: the cached descriptor "Pellix_NativeAds.json" and the icons
// "NativeAds_" + i + ".png".
#include "game/promo/PromoFileUtils.h"

namespace Pellix::SelfCrossPromo {

class NativeAdsUtils : public PromoFileUtils<NativeAdsUtils> {
public:
    static constexpr const char* kCacheFileName = "Pellix_NativeAds.json";
    static constexpr const char* kImagePrefix = "NativeAds_";
};

}  // namespace Pellix::SelfCrossPromo

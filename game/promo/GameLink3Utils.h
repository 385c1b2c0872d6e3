#pragma once
// The files of the third game-link panels: the cached descriptor "GameLink3_NativeAds.json" and the icons
// "Gamelink3NativeAds_" + i + ".png".
#include "game/promo/PromoFileUtils.h"

namespace Pellix::SelfCrossPromo {

class GameLink3Utils : public PromoFileUtils<GameLink3Utils> {
public:
    static constexpr const char* kCacheFileName = "GameLink3_NativeAds.json";
    static constexpr const char* kImagePrefix = "Gamelink3NativeAds_";
};

}  // namespace Pellix::SelfCrossPromo

#pragma once
// The files of the fifth game-link panels: the cached descriptor "GameLink5_NativeAds.json" and the icons
// "Gamelink5NativeAds_" + i + ".png".
#include "game/promo/PromoFileUtils.h"

namespace Pellix::SelfCrossPromo {

class GameLink5Utils : public PromoFileUtils<GameLink5Utils> {
public:
    static constexpr const char* kCacheFileName = "GameLink5_NativeAds.json";
    static constexpr const char* kImagePrefix = "Gamelink5NativeAds_";
};

}  // namespace Pellix::SelfCrossPromo

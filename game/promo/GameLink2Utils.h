#pragma once
// The files of the second game-link panels: the cached descriptor "GameLink2_NativeAds.json" and the icons
// "Gamelink2NativeAds_" + i + ".png".
#include "game/promo/PromoFileUtils.h"

namespace Pellix::SelfCrossPromo {

class GameLink2Utils : public PromoFileUtils<GameLink2Utils> {
public:
    static constexpr const char* kCacheFileName = "GameLink2_NativeAds.json";
    static constexpr const char* kImagePrefix = "Gamelink2NativeAds_";
};

}  // namespace Pellix::SelfCrossPromo

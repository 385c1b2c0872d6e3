#pragma once
// The files of the fourth game-link panels: the cached descriptor "GameLink4_NativeAds.json" and the icons
// "Gamelink4NativeAds_" + i + ".png".
#include "game/promo/PromoFileUtils.h"

namespace Pellix::SelfCrossPromo {

class GameLink4Utils : public PromoFileUtils<GameLink4Utils> {
public:
    static constexpr const char* kCacheFileName = "GameLink4_NativeAds.json";
    static constexpr const char* kImagePrefix = "Gamelink4NativeAds_";
};

}  // namespace Pellix::SelfCrossPromo

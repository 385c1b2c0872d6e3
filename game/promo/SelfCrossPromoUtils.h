#pragma once
// The files of the self cross-promotion (the interstitial stand-in): the cached descriptor
// "Pellix_SelfCrossPromo.json" and the icons "SelfCrossPromo_" + i + ".png".
#include "game/promo/PromoFileUtils.h"

namespace Pellix::SelfCrossPromo {

class SelfCrossPromoUtils : public PromoFileUtils<SelfCrossPromoUtils> {
public:
    static constexpr const char* kCacheFileName = "Pellix_SelfCrossPromo.json";
    static constexpr const char* kImagePrefix = "SelfCrossPromo_";
};

}  // namespace Pellix::SelfCrossPromo

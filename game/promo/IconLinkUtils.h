#pragma once
// The files of the icon-link panels: the cached descriptor "icon_Ads.json" and the icons "IconAds_" + i +
// ".png".
#include "game/promo/PromoFileUtils.h"

namespace Pellix::SelfCrossPromo {

class IconLinkUtils : public PromoFileUtils<IconLinkUtils> {
public:
    static constexpr const char* kCacheFileName = "icon_Ads.json";
    static constexpr const char* kImagePrefix = "IconAds_";
};

}  // namespace Pellix::SelfCrossPromo

#pragma once
// A cross-promotion descriptor in memory: the published version, how many
// entries the platform list held (icon positions run up to it), and the
// entries kept. Made by PromoDescriptorParser from downloaded or cached text;
// each handler owns its current one.
#include <vector>

#include "game/promo/PromoAppItem.h"

struct PromoDescriptor {
    int Version = 0;
    int AppsCount = 0;  // entries in the list as stored (capped), before any was dropped
    std::vector<PromoAppItem> Items;
};

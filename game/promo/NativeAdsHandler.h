#pragma once
// The native ads panel: a promotion panel over the NativeAdsUtils files, with its
// descriptor address in "NativeAdsHandler.configFileUrl".
#include "game/promo/CrossPromoPanelHandlerOf.h"
#include "game/promo/NativeAdsUtils.h"

class NativeAdsHandler final : public CrossPromoPanelHandlerOf<Pellix::SelfCrossPromo::NativeAdsUtils> {
protected:
    const char* HandlerClass() const override { return "NativeAdsHandler"; }
};

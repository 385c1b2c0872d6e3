#pragma once
// The icon-link panel: a promotion panel over the IconLinkUtils files, with
// its descriptor address in "IconLinkHandler.configFileUrl". Unlike the
// others it writes two lines around each icon download whatever logOn says:
// the item count + " Count is " + the position before, "True" or "False" after.
#include "game/promo/CrossPromoPanelHandlerOf.h"
#include "game/promo/IconLinkUtils.h"

class IconLinkHandler final : public CrossPromoPanelHandlerOf<Pellix::SelfCrossPromo::IconLinkUtils> {
protected:
    const char* HandlerClass() const override { return "IconLinkHandler"; }
    void BeforeIconDownload(int index) override;
    void AfterIconDownload(bool ok) override;
};

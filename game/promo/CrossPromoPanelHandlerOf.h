#pragma once
// One promotion panel class over its file class: the files it keeps and the
// flag, one per class for the whole app run, that its descriptor download
// has been started (panels of one class in several scenes share one).
#include "game/promo/CrossPromoPanelHandler.h"

template <class Utils>
class CrossPromoPanelHandlerOf : public CrossPromoPanelHandler {
public:
    static inline bool _updatesChecked = false;

protected:
    const PromoFileSet& files() const override { return Utils::Files(); }
    bool& updatesChecked() override { return _updatesChecked; }
};

#pragma once
// The third game-link panel: a promotion panel over the GameLink3Utils files, with its
// descriptor address in "GameLink3Handler.configFileUrl".
#include "game/promo/CrossPromoPanelHandlerOf.h"
#include "game/promo/GameLink3Utils.h"

class GameLink3Handler final : public CrossPromoPanelHandlerOf<Pellix::SelfCrossPromo::GameLink3Utils> {
protected:
    const char* HandlerClass() const override { return "GameLink3Handler"; }
};

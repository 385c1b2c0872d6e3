#pragma once
// The fifth game-link panel: a promotion panel over the GameLink5Utils files, with its
// descriptor address in "GameLink5Handler.configFileUrl".
#include "game/promo/CrossPromoPanelHandlerOf.h"
#include "game/promo/GameLink5Utils.h"

class GameLink5Handler final : public CrossPromoPanelHandlerOf<Pellix::SelfCrossPromo::GameLink5Utils> {
protected:
    const char* HandlerClass() const override { return "GameLink5Handler"; }
};

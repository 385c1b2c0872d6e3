#pragma once
// The second game-link panel: a promotion panel over the GameLink2Utils files, with its
// descriptor address in "GameLink2Handler.configFileUrl".
#include "game/promo/CrossPromoPanelHandlerOf.h"
#include "game/promo/GameLink2Utils.h"

class GameLink2Handler final : public CrossPromoPanelHandlerOf<Pellix::SelfCrossPromo::GameLink2Utils> {
protected:
    const char* HandlerClass() const override { return "GameLink2Handler"; }
};

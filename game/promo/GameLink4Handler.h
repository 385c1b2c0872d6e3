#pragma once
// The fourth game-link panel: a promotion panel over the GameLink4Utils files, with its
// descriptor address in "GameLink4Handler.configFileUrl".
#include "game/promo/CrossPromoPanelHandlerOf.h"
#include "game/promo/GameLink4Utils.h"

class GameLink4Handler final : public CrossPromoPanelHandlerOf<Pellix::SelfCrossPromo::GameLink4Utils> {
protected:
    const char* HandlerClass() const override { return "GameLink4Handler"; }
};

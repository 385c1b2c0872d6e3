#include "game/taxi/ClientPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/taxi/ClientRequirement.h"
#include "game/taxi/GamePlayScript.h"

void ClientPanel::OnEnable() {
    // Shown only while a ride starts; without a served customer there is nothing to tell.
    ClientRequirement* rules = GamePlayScript::clientRequirement.get();
    if (!rules) return;
    // One notice at most, speeding first. A customer with no rule hides both, so
    // the previous customer's notice never shows on this one's panel.
    engine::SetActiveIfAlive(Overspeed, rules->overspeed);
    engine::SetActiveIfAlive(redlight, !rules->overspeed && rules->redlightPanelty);
    if (engine::Text* t = clientType.get()) t->SetText(rules->clientType);
    if (engine::Text* t = clientName.get()) t->SetText(rules->clientName);
}

/*
 * Passes each enabling on to the mediation manager as an interstitial request.
 */
#include "game/ads/Adscaller_Tal.h"

#include "game/ads/AdsMediatorManagerWex.h"

void Adscaller_Tal::OnEnable() {
    if (AdsMediatorManagerWex* manager = AdsMediatorManagerWex::instance.get())
        manager->ShowMediatorInterstitial();
}

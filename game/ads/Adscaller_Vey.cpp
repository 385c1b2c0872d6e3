/*
 * Turns each enabling into one interstitial request, skipped while no manager exists.
 */
#include "game/ads/Adscaller_Vey.h"

#include "game/ads/AdsMediatorManagerWex.h"

void Adscaller_Vey::OnEnable() {
    if (AdsMediatorManagerWex* manager = AdsMediatorManagerWex::instance.get())
        manager->ShowMediatorInterstitial();
}

/*
 * Collects the registrations of five subsystems behind one call.
 */
#include "game/data/GameSettings.h"

#include "engine/io/Settings.h"
#include "game/ads/AdUnitIds.h"
#include "game/ads/CheckInternetPing_Brasket.h"
#include "game/data/GameConstants.h"
#include "game/promo/PromoSettings.h"
#include "game/vehicle/VehicleInfoGameplay.h"

void GameSettings::Register() {
    // The first registration below adds this key, so finding it means an earlier call ran;
    // renaming the key there must be matched here.
    if (engine::Settings::Get("_PackageName")) return;
    GameConstants::RegisterSettings();
    VehicleInfoGameplay::RegisterSettings();
    AdUnitIds::Register();
    CheckInternetPing_Brasket::RegisterSettings();
    PromoSettings::Register();
}

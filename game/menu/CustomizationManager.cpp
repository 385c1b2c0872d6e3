/*
 * Fills the garage's performance bars and readings from one vehicle record. Awake publishes the
 * instance for other code and schedules a first fill; SetVehicleSpecs picks the record anew at
 * each call and skips the labels and bars that aren't set.
 */
#include "game/menu/CustomizationManager.h"

#include "engine/core/Debug.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/DatabaseManager.h"
#include "game/data/ProfileKeys.h"

engine::Ref<CustomizationManager> CustomizationManager::instance;

void CustomizationManager::Awake() {
    instance = this;
    Invoke(&CustomizationManager::SetVehicleSpecs, 0.2f);
}

void CustomizationManager::SetVehicleSpecs() {
    if (!vehicleSpecification || vehicleSpecification->vehicleSpecs.empty()) return;
    const auto& records = vehicleSpecification->vehicleSpecs;
    DatabaseManager* db = DatabaseManager::instance.get();
    // The database manager's current vehicle takes precedence; the profile's stored index serves
    // when there is no manager.
    int c = db ? db->currentVehicle : ProfileKeys::CurrentVehicle.Get();
    // Covers negative indexes as well as those past the end. Falling back to 0 is valid because an
    // empty list has already returned above.
    if (c < 0 || static_cast<size_t>(c) >= records.size()) {
        engine::Debug::Log("Vehicle " + std::to_string(c) +
                           " has no performance record; showing vehicle 0's");
        c = 0;
    }
    const VehicleSpecs& r = records[static_cast<size_t>(c)];
    // Fill is the share of full scale: 450 hp of 900 fills half the bar.
    if (HP_Text) HP_Text->SetFillAmount(static_cast<float>(r.HP) / kFullHP);
    if (PowerText) PowerText->SetFillAmount(r.Power / kFullPower);
    if (CarWeight) CarWeight->SetFillAmount(static_cast<float>(r.Weight) / kFullWeight);
    if (HP_Name) HP_Name->SetText(r.VehicleType);
    if (HP_Value) HP_Value->SetText(std::to_string(r.HP) + " hp");
    if (PowerValue) PowerValue->SetText(std::to_string(static_cast<int>(r.Power)) + " Nm");
    if (WeightValue) WeightValue->SetText(std::to_string(r.Weight) + " kg");
}

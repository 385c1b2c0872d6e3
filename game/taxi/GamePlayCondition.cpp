// Fuel and damage of the taxi in play: fuel use while driving, the gauges, the
// crash damage, and the gas-station and service-station dialogs. The tank level
// lives on the taxi's vehicle controller; the damage on the controller here.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "game/data/DatabaseManager.h"
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/SpawnHandler.h"

namespace {

engine::VehicleController* Car() { return SpawnHandler::_carcontroller.get(); }

void ShowPrice(const engine::Ref<engine::Text>& label, int price) {
    if (label) label->SetText("-" + std::to_string(price));
}

// Every way into a dialog shows the price it will charge: the station, an empty tank, a wreck.
void OpenPricedDialog(const engine::Ref<engine::GameObject>& dialog, const engine::Ref<engine::Text>& label,
                      int price) {
    if (!dialog) return;
    ShowPrice(label, price);
    dialog->SetActive(true);
}

}  // namespace

// ---------------------------------------------------------------------------
// Every frame
// ---------------------------------------------------------------------------
void GamePlayScript::Update() {
    engine::VehicleController* car = Car();
    // A frozen taxi (complete screen, objective screen, failed run) burns nothing.
    if (car && car->isActiveAndEnabled()) ConsumeFuel(car->controls.throttle, engine::Time::deltaTime());
    SetFuelNeedle();
    if (car && car->fuelTank == 0.0f) {
        OpenPricedDialog(FuelPanel, fuelPrice, FuelPriceNow());
        car->fuelTank = 0.0f;
    }
}

void GamePlayScript::ConsumeFuel(float throttle, float dt) {
    engine::VehicleController* car = Car();
    if (!car || !(dt > 0.0f)) return;
    float burnt = kFuelRate * std::fabs(throttle) * dt / kTankCapacity;
    car->fuelTank = std::max(0.0f, car->fuelTank - burnt);
}

void GamePlayScript::AddCrashDamage() {
    CarDamageValue = std::min(CarDamageValue + 0.05f, 1.0f);
    SetDamageArrow();
    if (CarDamageValue == 1.0f) OpenPricedDialog(DemagePanel, repairPrice, RepairPriceNow());
}

// ---------------------------------------------------------------------------
// Gas station
// ---------------------------------------------------------------------------
// 21 for an empty tank down to 1 for an almost full one.
int GamePlayScript::FuelPriceNow() const {
    engine::VehicleController* car = Car();
    float level = car ? car->fuelTank : 1.0f;
    return engine::Mathf::TruncToInt(21.0f - 20.0f * level);
}

// 1 for a scratch up to 21 for a wreck.
int GamePlayScript::RepairPriceNow() const {
    return engine::Mathf::TruncToInt(1.0f + 20.0f * CarDamageValue);
}

void GamePlayScript::CheckFuleStatus() {
    engine::VehicleController* car = Car();
    if (!car || car->fuelTank >= 0.99f) {
        engine::SetActiveIfAlive(FullFuelPanel, true);
        return;
    }
    OpenPricedDialog(FuelPanel, fuelPrice, FuelPriceNow());
}

void GamePlayScript::HideFuelPanel() { engine::SetActiveIfAlive(FuelPanel, false); }

void GamePlayScript::FuelFillOnCoins() {
    engine::VehicleController* car = Car();
    if (!car) {  // nothing to fill
        HideFuelPanel();
        return;
    }
    int price = FuelPriceNow();
    ShowPrice(fuelPrice, price);
    if (DatabaseManager::CoinBalance() < price) {
        engine::SetActiveIfAlive(StorePanel, true);
        return;
    }
    HideFuelPanel();
    car->fuelTank = 1.0f;
    MinusCoins(price);
}

void GamePlayScript::WatchVideoToFillFuelCar() { RequestRewardedVideo(4); }

void GamePlayScript::FillFuelOnVideo() {
    HideFuelPanel();
    if (engine::VehicleController* car = Car()) car->fuelTank = 1.0f;
}

void GamePlayScript::CrossClickedFuelDialouge() {
    engine::VehicleController* car = Car();
    // An empty tank cannot drive on: the coin store is the way out.
    if (car && car->fuelTank == 0.0f)
        engine::SetActiveIfAlive(StorePanel, true);
    else
        HideFuelPanel();
}

// ---------------------------------------------------------------------------
// Service station
// ---------------------------------------------------------------------------
void GamePlayScript::CheckRepairStatus() {
    if (CarDamageValue <= 0.01f) {
        engine::SetActiveIfAlive(CarUptoDatePanel, true);
        return;
    }
    OpenPricedDialog(DemagePanel, repairPrice, RepairPriceNow());
}

void GamePlayScript::HideDemagePanel() { engine::SetActiveIfAlive(DemagePanel, false); }

void GamePlayScript::RepairCarOnCoins() {
    int price = RepairPriceNow();
    ShowPrice(repairPrice, price);
    if (DatabaseManager::CoinBalance() < price) {
        engine::SetActiveIfAlive(StorePanel, true);
        return;
    }
    HideDemagePanel();
    CarDamageValue = 0.0f;
    SetDamageArrow();
    MinusCoins(price);
}

void GamePlayScript::WatchVideoToRepairCar() { RequestRewardedVideo(3); }

void GamePlayScript::RepairCompleteOnVideo() {
    HideDemagePanel();
    CarDamageValue = 0.0f;
    SetDamageArrow();
}

void GamePlayScript::CrossClickedRepairDialouge() {
    // A wreck cannot drive on: the coin store is the way out.
    if (CarDamageValue >= 1.0f)
        engine::SetActiveIfAlive(StorePanel, true);
    else
        HideDemagePanel();
}

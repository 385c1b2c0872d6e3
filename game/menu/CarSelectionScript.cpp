/*
 * Cycles through the cars, sells them and stores the chosen one. Start wires the buttons and draws
 * the first state; the arrows run ChangeCar, which moves carCounter, and ShowCar and ShowCarState
 * then draw from that counter and the profile. A purchase writes to the profile first and redraws
 * through InitCars, so the buttons follow what is stored.
 */
#include "game/menu/CarSelectionScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/ProfileKeys.h"

namespace {

// Null for an unset parent or an index outside its children, so callers test the result. ShowCar
// needs no test because its loop stays below CarCount.
engine::GameObject* ChildOf(const engine::Ref<engine::GameObject>& parent, int index) {
    if (!parent || index < 0 || index >= parent->transform()->childCount()) return nullptr;
    return parent->transform()->GetChild(index)->gameObject();
}

void ShowButton(const engine::Ref<engine::Button>& b, bool on) {
    if (b) b->gameObject()->SetActive(on);
}

}  // namespace

void CarSelectionScript::Start() {
    auto self = engine::Ref<CarSelectionScript>(this);
    auto bind = [self](const engine::Ref<engine::Button>& b, void (CarSelectionScript::*op)()) {
        // An unset button is skipped. The listener keeps a Ref and tests it at each click before
        // calling the member.
        if (b)
            b->onClick.AddListener([self, op] {
                if (self) (self.get()->*op)();
            });
    };
    bind(backButton, &CarSelectionScript::BackToMM);
    bind(nextButton, &CarSelectionScript::NextCar);
    bind(previousButton, &CarSelectionScript::PreviousCar);
    bind(selectButton, &CarSelectionScript::SelectCar);
    bind(purchaseButton, &CarSelectionScript::PurchaseCar);
    InitCars();
}

int CarSelectionScript::CarCount() const { return allCars ? allCars->transform()->childCount() : 0; }

void CarSelectionScript::InitCars() {
    ProfileKeys::UnlockedCar.Set(1, 1);  // the first car is always owned
    ShowCar();
    ShowCarState();
}

void CarSelectionScript::ShowCar() {
    // Exactly one car stays active while the counter is in range: counter 3 shows child 2 and
    // hides the others.
    for (int i = 0; i < CarCount(); ++i) ChildOf(allCars, i)->SetActive(i == carCounter - 1);
}

void CarSelectionScript::ShowCarState() {
    const bool owned = ProfileKeys::UnlockedCar.Get(carCounter) > 0;
    engine::SetActiveIfAlive(priceBar, !owned);
    ShowButton(selectButton, owned);
    ShowButton(purchaseButton, !owned);
    // An owned car needs no price, and a car without an entry in carPrices leaves the label's text
    // as it was.
    if (owned || !engine::InRange(carPrices, carCounter - 1)) return;
    if (engine::GameObject* label = ChildOf(priceBar, 0))
        if (auto* text = label->GetComponent<engine::Text>())
            text->SetText(std::to_string(carPrices[static_cast<size_t>(carCounter - 1)]));
}

void CarSelectionScript::SetArrowsInteractable(bool on) {
    if (nextButton) nextButton->interactable = on;
    if (previousButton) previousButton->interactable = on;
}

void CarSelectionScript::NextCar() {
    // Going on plays "Disable" on the car still shown; ChangeCar's first wait leaves it time
    // before the models are switched.
    if (engine::GameObject* car = ChildOf(allCars, carCounter - 1))
        if (auto* animator = car->GetComponent<engine::Animator>()) animator->Play("Disable");
    StartRoutine(ChangeCar(+1));
}

void CarSelectionScript::PreviousCar() { StartRoutine(ChangeCar(-1)); }

engine::Routine CarSelectionScript::ChangeCar(int by) {
    // Both arrows stay locked until the change is over, so a second press can't start another
    // routine that moves the counter too. Select and purchase are hidden because they act on
    // carCounter, which is about to change.
    SetArrowsInteractable(false);
    ShowButton(selectButton, false);
    ShowButton(purchaseButton, false);
    engine::SetActiveIfAlive(priceBar, false);
    co_await engine::WaitForSeconds{kHideSeconds};
    const int count = CarCount();
    carCounter += by;
    // Wraps at both ends: with five cars, 5 + 1 = 6 becomes 1, and 1 - 1 = 0 becomes 5.
    if (carCounter > count) carCounter = 1;
    if (carCounter < 1) carCounter = count;
    ShowCar();
    // Going back shows the car's state at once; going on, after the car has settled.
    if (by < 0) ShowCarState();
    co_await engine::WaitForSeconds{kShowSeconds};
    SetArrowsInteractable(true);
    if (by > 0) ShowCarState();
}

void CarSelectionScript::PurchaseCar() {
    if (!engine::InRange(carPrices, carCounter - 1)) {
        engine::Debug::Log("Car " + std::to_string(carCounter) + " has no price");
        return;
    }
    const int price = carPrices[static_cast<size_t>(carCounter - 1)];
    const int balance = ProfileKeys::TotalCoins.Get();
    // A balance equal to the price is enough: 1000 coins buy a car at 1000 and leave 0.
    const bool enough = balance >= price;
    engine::SetActiveIfAlive(purchasePannel, true);
    if (engine::GameObject* done = ChildOf(purchasePannel, 0)) done->SetActive(enough);
    if (engine::GameObject* short_ = ChildOf(purchasePannel, 1)) short_->SetActive(!enough);
    // The panel opens for both outcomes; everything below runs for a paid purchase alone.
    if (!enough) return;
    ProfileKeys::TotalCoins.Set(balance - price);
    ProfileKeys::UnlockedCar.Set(carCounter, 1);
    // Called after both profile writes, so a listener that reads the profile finds the new
    // balance.
    if (onCoinsChanged) onCoinsChanged();
    InitCars();
}

void CarSelectionScript::SelectCar() {
    ProfileKeys::SelectedCar.Set(carCounter);
    engine::Debug::Log("Selected Car is : " + std::to_string(carCounter));
    BackToMM();
}

void CarSelectionScript::ClosePurchasePannel() { engine::SetActiveIfAlive(purchasePannel, false); }

void CarSelectionScript::BackToMM() {
    if (onBackToMain) onBackToMain();
    gameObject()->SetActive(false);
}

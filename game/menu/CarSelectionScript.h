#pragma once
// A second, simpler showroom: five cars cycled with an animated change, each
// bought once with the showroom's own balance ("Total_Coins", not the garage's
// "Coins") and chosen as "Selected_Car". Car n (from 1) is child n - 1 of
// `allCars`. A menu page that offers it builds it with its buttons; its
// buttons are wired before its first frame.
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class CarSelectionScript : public engine::Component {
public:
    engine::Ref<engine::GameObject> allCars;
    engine::Ref<engine::Button> nextButton, previousButton, selectButton, purchaseButton, backButton;
    engine::Ref<engine::GameObject> priceBar;              // child 0 holds the price text
    engine::Ref<engine::GameObject> purchasePannel;        // child 0: bought; child 1: not enough coins
    int carCounter = 1;                                    // the car shown, from 1
    std::vector<int> carPrices{0, 500, 1000, 2000, 3500};  // the price of car n at n - 1

    std::function<void()> onBackToMain;    // shows the menu's main page
    std::function<void()> onCoinsChanged;  // the header shows balances

    static constexpr float kHideSeconds = 1.0f, kShowSeconds = 0.8f;

    void Start() override;

    void InitCars();
    void NextCar();
    void PreviousCar();
    void PurchaseCar();
    void SelectCar();
    void ClosePurchasePannel();
    void BackToMM();

    int CarCount() const;

private:
    engine::Routine ChangeCar(int by);
    void ShowCar();
    void ShowCarState();
    void SetArrowsInteractable(bool on);
};

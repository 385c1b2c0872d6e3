/*
 * Drives two car pickers the way their buttons would and checks which model is visible, which
 * buttons show and what lands in the preferences. The fixture builds the showroom by hand under an
 * inactive root, wires its references and only then activates it. Changing cars takes time, so the
 * cycling test steps the clock and looks at the moments in between. The purchase test instead sets
 * the car number directly and refreshes, which skips those waits. The last test uses the minimal
 * cycler, which needs only a list of models.
 */
#include "GameFixture.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menu/CarSelectionScript.h"
#include "game/menu/SimpleCarSelection.h"

using engine::GameObject;
using engine::Prefs;

// The simple showroom with its five cars, buttons, price bar and purchase panel.
class CarShowroom : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GameObject* root = GameObject::Create("CarSelection");
        // Keeps the script from waking before its cars, buttons and panels are assigned; the
        // activation at the end of SetUp starts it with everything in place.
        root->SetActive(false);
        script = root->AddComponent<CarSelectionScript>();
        GameObject* cars = GameObject::Create("Cars", root);
        // Child order matters: child i is car i + 1, the numbering that Shown, carCounter and the
        // Unlocked_Car keys use.
        for (int i = 1; i <= 5; ++i) GameObject::Create("Car" + std::to_string(i), cars);
        script->allCars = cars;
        auto button = [root](const char* name) {
            return GameObject::Create(name, root)->AddComponent<engine::Button>();
        };
        script->nextButton = button("Next");
        script->previousButton = button("Previous");
        script->selectButton = button("Select");
        script->purchaseButton = button("Purchase");
        script->backButton = button("Back");
        GameObject* bar = GameObject::Create("PriceBar", root);
        price = GameObject::Create("Price", bar)->AddComponent<engine::Text>();
        script->priceBar = bar;
        GameObject* panel = GameObject::Create("PurchasePanel", root);
        done = GameObject::Create("Done", panel);
        tooFew = GameObject::Create("TooFew", panel);
        panel->SetActive(false);
        script->purchasePannel = panel;
        script->onBackToMain = [this] { ++backToMain; };
        root->SetActive(true);
        Frames(1);
    }
    // Gives the number of the first active car, counted from 1, or 0 when none is active.
    int Shown() const {
        for (int i = 0; i < 5; ++i)
            if (script->allCars->transform()->GetChild(i)->gameObject()->activeSelf()) return i + 1;
        return 0;
    }
    CarSelectionScript* script = nullptr;
    engine::Text* price = nullptr;
    GameObject* done = nullptr;
    GameObject* tooFew = nullptr;
    int backToMain = 0;
};

TEST_F(CarShowroom, CyclesWrapBothWaysWithTheStateShownAtTheRightMoment) {
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(Prefs::GetInt("Unlocked_Car1"), 1) << "the first car is always owned";
    EXPECT_TRUE(script->selectButton->gameObject()->activeSelf());
    // The model has changed by 1.05 s, but the buttons stay locked until some time before 1.85 s.
    // Going back, car 5's price and Purchase button are already up at the first check; going on,
    // Select appears only by the second.
    script->previousButton->onClick.Invoke();
    EXPECT_FALSE(script->nextButton->interactable);
    Run(1.05);
    EXPECT_EQ(Shown(), 5) << "from car 1 back to car 5";
    EXPECT_TRUE(script->purchaseButton->gameObject()->activeSelf())
        << "going back shows the state before the wait";
    EXPECT_EQ(price->text(), "3500");
    EXPECT_FALSE(script->nextButton->interactable);
    Run(0.8);
    EXPECT_TRUE(script->nextButton->interactable);
    script->nextButton->onClick.Invoke();
    Run(1.05);
    EXPECT_EQ(Shown(), 1) << "from car 5 on to car 1";
    EXPECT_FALSE(script->selectButton->gameObject()->activeSelf())
        << "going on shows the state after the wait";
    Run(0.8);
    EXPECT_TRUE(script->selectButton->gameObject()->activeSelf());
}

TEST_F(CarShowroom, PurchasesSpendTheShowroomsOwnBalance) {
    struct Case {
        int balance;
        bool bought;
    };
    // Car 2 costs 500.
    const Case cases[] = {{500, true}, {499, false}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        Prefs::SetInt("Total_Coins", c.balance);
        Prefs::SetInt("Coins", 9999);
        Prefs::SetInt("Unlocked_Car2", 0);
        // Puts car 2 on show without the timed change; InitCars then refreshes the screen for the
        // new number.
        script->carCounter = 2;
        script->InitCars();
        script->PurchaseCar();
        EXPECT_EQ(Prefs::GetInt("Unlocked_Car2"), c.bought ? 1 : 0);
        EXPECT_EQ(Prefs::GetInt("Total_Coins"), c.bought ? c.balance - 500 : c.balance);
        EXPECT_EQ(Prefs::GetInt("Coins"), 9999) << "the garage's coins are not this showroom's";
        EXPECT_EQ(done->activeSelf(), c.bought);
        EXPECT_EQ(tooFew->activeSelf(), !c.bought);
        EXPECT_EQ(script->selectButton->gameObject()->activeSelf(), c.bought);
        script->ClosePurchasePannel();
    }
    // carCounter is still 2 from the loop, so that is the number stored. Selecting also calls
    // onBackToMain once and hides the showroom.
    script->selectButton->onClick.Invoke();
    EXPECT_EQ(Prefs::GetInt("Selected_Car"), 2);
    EXPECT_TRUE(engine::Debug::Contains("Selected Car is : 2"));
    EXPECT_EQ(backToMain, 1);
    EXPECT_FALSE(script->gameObject()->activeSelf());
}

TEST_F(CarShowroom, TheMinimalCyclerWrapsToTheFirstModel) {
    SimpleCarSelection* cycler = GameObject::Create("Cycler")->AddComponent<SimpleCarSelection>();
    for (int i = 0; i < 3; ++i) cycler->Cars.emplace_back(GameObject::Create("Model" + std::to_string(i)));
    Frames(1);
    std::vector<int> seen;
    for (int press = 0; press < 4; ++press) {
        cycler->ActiveNextVehicle();
        // Collects each active model, so the four entries expected from four presses also prove
        // that one model at a time is visible.
        for (int i = 0; i < 3; ++i)
            if (cycler->Cars[static_cast<size_t>(i)]->activeSelf()) seen.push_back(i);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
    // An index without a scene is reported in the log.
    cycler->ActiveScene(42);
    EXPECT_TRUE(engine::Debug::Contains("No scene at build index 42"));
}

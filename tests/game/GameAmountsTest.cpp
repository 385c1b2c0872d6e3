// The taxi gameplay's amounts as a player meets them in the real scene: each
// penalty notice announces the coins the penalty really takes, and each dial's
// needle spans exactly the scale the HUD draws for it.
#include <functional>

#include "GameFixture.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "game/data/ProfileKeys.h"
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/PlayerTriggerHandler.h"
#include "game/taxi/SpawnHandler.h"

class Amounts : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game->AddService(std::make_unique<engine::EventSystem>());
        engine::Screen::SetSize(1920, 1080);
        ProfileKeys::Mode.Set(1);  // career: a crash counts there, with its notice
        game->scenes().LoadSceneNow("_GamePlay");
        Run(2.0);  // past the start-up cover
        g = GamePlayScript::_instance.get();
        ASSERT_NE(g, nullptr);
    }

    // The one line of text under a shown notice.
    static std::string NoticeText(engine::GameObject* notice) {
        auto* label = notice ? notice->GetComponentInChildren<engine::Text>(true) : nullptr;
        return label ? label->text() : "";
    }

    GamePlayScript* g = nullptr;
};

TEST_F(Amounts, EachPenaltyNoticeNamesTheCoinsTaken) {
    struct Case {
        const char* what;
        std::function<void()> penalty;
        std::function<engine::GameObject*()> notice;
    };
    const Case cases[] = {
        {"crash", [this] { g->Crashed(); }, [this] { return g->_crashedObj.get(); }},
        {"speeding", [this] { g->SpeedCheck(); }, [this] { return g->_speedObj.get(); }},
        {"red light", [this] { g->SignaleCrossedwithPanelty(); },
         [this] { return g->_tempredlightObjPanelty.get(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileKeys::Coins.Set(500);
        c.penalty();
        const int taken = 500 - ProfileKeys::Coins.Get();
        EXPECT_GT(taken, 0);
        const std::string text = NoticeText(c.notice());
        EXPECT_TRUE(text.ends_with(" -" + std::to_string(taken)))
            << '"' << text << "\" after " << taken << " taken";
    }
}

TEST_F(Amounts, EachNeedleSpansItsDialsScale) {
    // The drawn scale is a radial fill of the dial's "Scale" ring: its share of a turn is the sweep.
    auto sweep = [](const engine::Ref<engine::GameObject>& needle) {
        engine::Transform* dial = needle->transform()->parent()->parent();
        engine::Transform* scale = dial->Find("Scale");
        return scale ? scale->gameObject()->GetComponent<engine::Image>()->fillAmount() * 360.0f : 0.0f;
    };
    engine::VehicleController* car = SpawnHandler::_carcontroller.get();
    ASSERT_NE(car, nullptr);
    car->fuelTank = 1.0f;
    g->SetFuelNeedle();
    EXPECT_NEAR(g->fuelNeedleRotation, sweep(g->fuelNeedle), 0.01f)
        << "a full tank points at the end of the scale";
    g->CarDamageValue = 1.0f;
    g->SetDamageArrow();
    EXPECT_NEAR(g->DamageArrowRotation, sweep(g->DamageArrow), 0.01f)
        << "a wreck points at the end of the scale";
}

// The level car's nitro in the real level scene with its HUD: the drain, the
// boost and its speed limit, the field of view, the pressure brake, canisters
// and boost pads.
#include <cmath>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/vehicle/AutoNitro.h"
#include "game/vehicle/VehicleNitro1.h"
#include "tests/levels/VehicleManagerFixture.h"

namespace {

using engine::Vector3;

class NitroTest : public VehicleManagerFixture {
protected:
    void SetUp() override {
        VehicleManagerFixture::SetUp();
        OpenLevel(0, 0);
        nitro = VehicleNitro1::instance.get();
        ASSERT_NE(nitro, nullptr);
        ASSERT_EQ(nitro->gameObject(), Car());
        ASSERT_TRUE(nitro->nitrobar && nitro->RACE && nitro->Nos && nitro->mainCamera);
    }
    float Fill() const { return nitro->nitrobar->fillAmount(); }
    float View() const { return nitro->mainCamera->fieldOfView; }
    static Vector3 Flat(const Vector3& v) { return {v.x, 0, v.z}; }

    // A trigger volume with `tag` around the car.
    engine::GameObject* VolumeAtCar(const std::string& tag) {
        engine::GameObject* go = engine::GameObject::Create(tag + "Volume");
        go->SetTag(tag);
        go->transform()->SetPosition(Car()->transform()->position());
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize({8, 8, 8});
        box->SetIsTrigger(true);
        return go;
    }

    VehicleNitro1* nitro = nullptr;
};

TEST_F(NitroTest, AFullBarBoostsForAboutTwoPointEightSecondsThenHandsTheAcceleratorBack) {
    nitro->nitrobar->SetFillAmount(1.0f);
    nitro->Nos->SetActive(true);
    nitro->NitroButtonClickedDown1();
    EXPECT_FALSE(nitro->RACE->interactable);
    double boosted = 0;
    while (VehicleNitro1::NitroClicked && boosted < 5) {
        Frames(1);
        boosted += kDt;
    }
    // 0.99 of a bar at 0.35 a second: 2.83 s.
    EXPECT_NEAR(boosted, 0.99 / 0.35, 0.05);
    EXPECT_LE(Fill(), 0.01f);
    EXPECT_FALSE(nitro->Nos->activeSelf());
    EXPECT_TRUE(nitro->RACE->interactable);
    EXPECT_FALSE(nitro->Car1AfterBurner1->activeSelf());
}

TEST_F(NitroTest, ReleasingHalfWayKeepsTheRestOfTheBar) {
    nitro->nitrobar->SetFillAmount(1.0f);
    nitro->NitroButtonClickedDown1();
    Run(1.43);
    nitro->NitroButtonClickedUp1();
    const float kept = Fill();
    EXPECT_NEAR(kept, 0.5f, 0.02f);
    Run(2.0);
    EXPECT_FLOAT_EQ(Fill(), kept);
    EXPECT_TRUE(nitro->RACE->interactable);
}

TEST_F(NitroTest, BoostAddsTenMetresPerSecondSquaredUpToFiftyBeyondTheCarsOwnTopSpeed) {
    // In the air, so only the boost and air drag act; car 0 tops out at 22 m/s on its own.
    const struct {
        float start, lowest, highest;  // m/s: forward speed, and where one second of boost leaves it
    } cases[] = {
        {20.0f, 29.2f, 30.0f},  // 10 m/s more, less a little air drag
        {45.0f, 49.0f, 50.3f},  // up to 50 and no further
        {50.0f, 49.0f, 50.3f},  // at 50 nothing is added
    };
    ForEachFresh(cases, [&](const auto& c) {
        Airborne({0, 0, c.start});
        nitro->nitrobar->SetFillAmount(1.0f);
        nitro->NitroButtonClickedDown1();
        Run(1.0);
        const float speed = Flat(Body()->velocity()).magnitude();
        EXPECT_GE(speed, c.lowest) << c.start;
        EXPECT_LE(speed, c.highest) << c.start;
        EXPECT_NEAR(1.0f - Fill(), 0.35f, 0.02f) << c.start;  // the bar drains at any speed

        // After the boost the car slows down from there under drag alone, not to its own limit at once.
        nitro->NitroButtonClickedUp1();
        Run(0.5);
        const float after = Flat(Body()->velocity()).magnitude();
        EXPECT_LT(after, speed) << c.start;
        EXPECT_GT(after, speed - 1.0f) << c.start;
    });
}

TEST_F(NitroTest, FieldOfViewWidensAndNarrowsAtFortyDegreesASecond) {
    ASSERT_FLOAT_EQ(nitro->startLook, 60.0f);
    ASSERT_FLOAT_EQ(nitro->EndLook, 75.0f);
    nitro->mainCamera->fieldOfView = 60.0f;
    nitro->nitrobar->SetFillAmount(1.0f);
    nitro->NitroButtonClickedDown1();
    struct Step {
        double seconds;
        bool boosting;
        float view;
    };
    const Step steps[] = {
        {0.2, true, 68.0f},                         // 40 degrees a second
        {0.3, true, 75.0f},                         // held at EndLook
        {1.0, true, 75.0f},  {0.25, false, 65.0f},  // back at 40 degrees a second after release
        {1.0, false, 60.0f},                        // rests at startLook
    };
    for (const Step& s : steps) {
        if (!s.boosting) nitro->NitroButtonClickedUp1();
        Run(s.seconds);
        EXPECT_NEAR(View(), s.view, 0.9f) << s.seconds << (s.boosting ? " boosting" : " released");
    }
}

TEST_F(NitroTest, PressureBrakeTakesFourPercentAStep) {
    const struct {
        double seconds;
        float left;  // of the starting horizontal speed
    } cases[] = {{0.02, 0.96f}, {0.2, 0.6648f}, {1.0, 0.1299f}};
    ForEachFresh(cases, [&](const auto& c) {
        Airborne({0, 0, 20});  // below the car's top speed
        GameManagerScript::instance->PressureBrake(true);
        EXPECT_TRUE(VehicleNitro1::instance->isPressureBrake);
        Run(c.seconds);
        EXPECT_NEAR(Flat(Body()->velocity()).magnitude() / 20.0f, c.left, 0.01f) << c.seconds;
    });
}

TEST_F(NitroTest, CanisterFillsTheBarShowsTheButtonAndComesBack) {
    nitro->nitrobar->SetFillAmount(0.2f);
    nitro->Nos->SetActive(false);
    engine::GameObject* canister = VolumeAtCar("Nitor");
    Frames(3);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_TRUE(nitro->Nos->activeSelf());
    EXPECT_TRUE(nitro->nitrobar->enabled());
    EXPECT_FALSE(canister->activeSelf());
    EXPECT_EQ(nitro->reactivenitro.get(), canister);
    EXPECT_FALSE(VehicleNitro1::NitroClicked);  // armed, not boosting
    // Shown again 1.5 s later (once the car has left it, or it would be picked up at once).
    Car()->transform()->SetPosition({0, 0.5f, 40});
    Run(1.4);
    EXPECT_FALSE(canister->activeSelf());
    Run(0.2);
    EXPECT_TRUE(canister->activeSelf());
}

TEST_F(NitroTest, AutoCanisterBoostsUntilTheBarIsEmptyAndStaysGone) {
    engine::GameObject* canister = VolumeAtCar("AutoNitro");
    Frames(3);
    EXPECT_TRUE(VehicleNitro1::NitroClicked);
    EXPECT_FALSE(canister->activeSelf());
    Run(3.0);
    EXPECT_FALSE(VehicleNitro1::NitroClicked);
    EXPECT_FALSE(canister->activeSelf());
}

TEST_F(NitroTest, BoostPadBoostsThreeSecondsLevelsFourAndComesBackTwoLater) {
    // The first pad of stunt level 13, met with an empty bar: tagged like the auto canister, it fills it.
    OpenLevel(0, 0, 13);
    nitro = VehicleNitro1::instance.get();
    engine::GameObject* pad = engine::GameObject::Find("BoostPad 0");
    ASSERT_NE(pad, nullptr);
    auto* autoNitro = pad->GetComponent<AutoNitro>();
    ASSERT_NE(autoNitro, nullptr);
    ASSERT_FLOAT_EQ(Fill(), 0.0f);
    Car()->transform()->SetPositionAndRotation(pad->transform()->position() + Vector3{0, 0.3f, 0},
                                               pad->transform()->rotation());
    Body()->SetVelocity({});
    Frames(3);
    EXPECT_TRUE(VehicleNitro1::NitroClicked);
    EXPECT_GT(Fill(), 0.95f);
    EXPECT_TRUE(pad->activeSelf());
    EXPECT_EQ(autoNitro->Player.get(), Car());
    // The pad drains the bar like the button: a full one lasts 2.83 s of its 3.
    Run(2.5);
    EXPECT_TRUE(VehicleNitro1::NitroClicked);
    EXPECT_FALSE(autoNitro->movetoFinalPoint);
    Run(0.6);
    EXPECT_FALSE(VehicleNitro1::NitroClicked);
    EXPECT_TRUE(autoNitro->movetoFinalPoint);
    // Nose up 30 degrees: levelling pulls the pitch back toward 0 a fraction each frame.
    Car()->transform()->SetLocalEulerAngles({-30, 0, 0});
    Frames(1);
    EXPECT_LT(std::abs(autoNitro->charAngle), 30.5f);
    EXPECT_GT(autoNitro->charAngle, -30.5f);
    Run(4.0);
    EXPECT_FALSE(autoNitro->movetoFinalPoint);
    EXPECT_FALSE(pad->activeSelf());
    Run(2.1);
    EXPECT_TRUE(pad->activeSelf());
}

}  // namespace

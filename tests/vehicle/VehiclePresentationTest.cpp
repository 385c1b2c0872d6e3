/*
 * Checks what a player sees and hears of a vehicle: its lights, its engine note and the camera
 * behind it. The tests write controls or component settings, let the engine run for a stretch of
 * time with Frame or RunFor, and then read the resulting scene state or component values.
 */
#include "VehicleFixture.h"
#include "engine/core/Mathf.h"
#include "engine/vehicle/VehicleEngineSound.h"
#include "engine/vehicle/VehicleFollowCamera.h"
#include "engine/vehicle/VehicleViewConfig.h"
#include "engine/vehicle/VehicleVisualEffects.h"

using namespace vehicletest;

namespace {

// Reads the light object's own active flag. The name has to match a child of the vehicle, because
// the result of Find is used at once.
bool Lit(VehicleController* v, const char* light) {
    return v->transform()->Find(light)->gameObject()->activeSelf();
}

}  // namespace

TEST(VehiclePresentation, IndicatorsBlinkAndLightsFollowTheDriving) {
    Proving p;
    VehicleController* v = p.Vehicle(VehicleDescriptor::Sedan());
    auto* fx = v->GetComponent<VehicleVisualEffects>();
    ASSERT_NE(fx, nullptr);
    struct Case {
        IndicatorState state;
        bool left, right;
    };
    const Case cases[] = {{IndicatorState::Off, false, false},
                          {IndicatorState::Left, true, false},
                          {IndicatorState::Right, false, true},
                          {IndicatorState::All, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        fx->indicatorState = c.state;
        p.engine.Frame(1.0 / 60);  // a new state starts lit
        EXPECT_EQ(Lit(v, "Indicator FL"), c.left);
        EXPECT_EQ(Lit(v, "Indicator RL"), c.left);
        EXPECT_EQ(Lit(v, "Indicator FR"), c.right);
        // The extra 0.05 s carries the sample just past the switch to dark. The next run of
        // exactly one interval keeps that margin, so neither check falls on the moment of a
        // switch.
        p.engine.RunFor(fx->blinkInterval + 0.05);  // then dark for as long
        EXPECT_FALSE(Lit(v, "Indicator FL"));
        EXPECT_FALSE(Lit(v, "Indicator FR"));
        p.engine.RunFor(fx->blinkInterval);  // and lit again
        EXPECT_EQ(Lit(v, "Indicator FL"), c.left);
        EXPECT_EQ(Lit(v, "Indicator FR"), c.right);
    }
    fx->lowBeamHeadlightsOn = true;
    v->BrakeInput(1);
    p.engine.RunFor(0.1);
    EXPECT_TRUE(Lit(v, "Headlight L"));
    EXPECT_TRUE(Lit(v, "Brake Light R"));
    EXPECT_FALSE(Lit(v, "Reverse Light"));
    // With the brake released first, the last check shows that reversing from rest is not
    // displayed as braking.
    v->BrakeInput(0);
    v->ThrottleInput(-1);
    p.engine.RunFor(1.0);
    EXPECT_TRUE(Lit(v, "Reverse Light"));
    EXPECT_FALSE(Lit(v, "Brake Light R"));
}

TEST(VehiclePresentation, EngineNoteRisesWithEngineSpeed) {
    Proving p;
    VehicleController* v = p.Vehicle(VehicleDescriptor::Sedan());
    auto* sound = v->GetComponent<VehicleEngineSound>();
    float heardPitch = 0;
    sound->onChanged = [&](float pitch, float) { heardPitch = pitch; };
    p.engine.RunFor(0.5);
    const float idlePitch = sound->pitch, idleVolume = sound->volume;
    EXPECT_NEAR(idlePitch, sound->minPitch, 0.1f);
    v->ThrottleInput(1);
    p.engine.RunFor(2.5);  // high in first or second gear
    EXPECT_GT(sound->pitch, idlePitch + 0.3f);
    EXPECT_GT(sound->volume, idleVolume);
    EXPECT_LE(sound->pitch, sound->maxPitch);
    EXPECT_FLOAT_EQ(heardPitch, sound->pitch);
}

TEST(VehiclePresentation, FollowCameraChasesAndSwitchesTargets) {
    Proving p;
    VehicleController* first = p.Vehicle(VehicleDescriptor::Sedan(), {0, 0, 0});
    VehicleController* second = p.Vehicle(VehicleDescriptor::Rickshaw(), {200, 0, 0}, 90);
    GameObject* camObject = GameObject::Create("Main Camera");
    auto* cam = camObject->AddComponent<VehicleFollowCamera>();
    cam->SetPlayerVehicle(first);
    // The camera's resting place: back along the vehicle's heading, then up in world space. With a
    // distance of 6 and a height of 2.5, a car at the origin facing +Z gives (0, 2.5, -6).
    auto behind = [](VehicleController* v) {
        auto* view = v->GetComponent<VehicleViewConfig>();
        Transform* t = v->transform();
        return t->position() - t->forward() * view->viewDistance + Vector3(0, view->viewHeight, 0);
    };
    // The dot product of two unit vectors is the cosine of the angle between them, so 0.95 means
    // aimed within about 18 degrees.
    auto aimedAt = [&](VehicleController* v) {
        Transform* c = camObject->transform();
        return Vector3::Dot(c->forward(), (v->transform()->position() - c->position()).normalized());
    };
    // Drive off: the camera follows behind and above, aimed at the car.
    first->ThrottleInput(1);
    p.engine.RunFor(3.0);
    EXPECT_LT((camObject->transform()->position() - behind(first)).magnitude(), 2.5f);
    EXPECT_GT(aimedAt(first), 0.95f);
    first->ThrottleInput(0);
    first->BrakeInput(1);
    p.engine.RunFor(3.0);
    // Up to 2.5 m of lag is allowed while the car accelerates, but once it stands the camera has
    // to close to within 0.1 m.
    EXPECT_LT((camObject->transform()->position() - behind(first)).magnitude(), 0.1f);

    // Swap to a vehicle far away: the camera cuts to it and follows it from then on.
    cam->SetPlayerVehicle(second);
    // A single frame has to cover about 200 m, so easing gradually towards the new target would
    // fail here.
    p.engine.Frame(1.0 / 60);
    EXPECT_LT((camObject->transform()->position() - behind(second)).magnitude(), 0.05f);
    EXPECT_GT(aimedAt(second), 0.95f);
    second->ThrottleInput(1);
    p.engine.RunFor(2.0);
    EXPECT_LT((camObject->transform()->position() - behind(second)).magnitude(), 2.5f);
}

TEST(VehiclePresentation, FollowCameraKeepsOutOfWalls) {
    Proving p;
    VehicleController* v = p.Vehicle(VehicleDescriptor::Sedan());
    Proving::Block("Wall", {0, 2, -4}, {10, 4, 0.5f});  // right behind the car
    GameObject* camObject = GameObject::Create("Main Camera");
    auto* cam = camObject->AddComponent<VehicleFollowCamera>();
    cam->SetPlayerVehicle(v);
    p.engine.RunFor(1.0);
    // The wall is 0.5 m thick, so its near face is at -4 + 0.25 = -3.75.
    EXPECT_GT(camObject->transform()->position().z, -3.75f);  // stays on the car's side of the wall
}

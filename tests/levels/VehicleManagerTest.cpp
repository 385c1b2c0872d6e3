// The level vehicle manager in the real level scene: the stored car, the
// parking limits, the parking start and the reset to the last checkpoint.
#include <cmath>
#include <string>

#include "content/templates/LevelCarTemplates.h"
#include "content/templates/TaxiTemplates.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/VehicleViewConfig.h"
#include "game/levels/CarScript.h"
#include "game/levels/CharacterSittingScript.h"
#include "game/levels/IKScript.h"
#include "game/levels/PassengerIkPoints.h"
#include "game/taxi/IKScriptSingleHand.h"
#include "game/vehicle/VehicleNitro1.h"
#include "tests/levels/VehicleManagerFixture.h"

namespace {

using engine::Vector3;

// True only if every mesh under the driver is enabled, including those on inactive objects; a
// single hidden mesh makes it false. The car must have its seating script and a driver, as neither
// is checked.
bool DriverShown(engine::GameObject& car) {
    auto* seating = car.GetComponent<CharacterSittingScript>();
    for (auto* mesh : seating->Driver->GetComponentsInChildren<engine::MeshRenderer>(true))
        if (!mesh->enabled()) return false;
    return true;
}

class VehicleManagerTest : public VehicleManagerFixture {};

TEST_F(VehicleManagerTest, CreatesTheStoredCarWithTheLimitsOfItsLevelFamily) {
    // stored is the vehicle number put into the profile, expectedCar the one that must appear, and
    // parking tells which set of limits it must have. The two differ only where the stored number
    // is out of range.
    struct Case {
        int levelMode, stored, expectedCar;
        bool parking;
    };
    const Case cases[] = {
        {1, 3, 3, true},    // a parking level with vehicle 3 (a rickshaw)
        {1, 8, 8, true},    // with a car
        {2, 0, 0, true},    // any family but stunt takes the parking limits
        {0, 5, 5, false},   // stunt: the car's own limits
        {0, 12, 0, false},  // one past the last vehicle falls back to car 0
        {1, -4, 0, true},   // so does a negative one
    };
    ForEachFresh(cases, [&](const Case& c) {
        OpenLevel(c.levelMode, c.stored);
        const std::string label =
            "mode " + std::to_string(c.levelMode) + " stored " + std::to_string(c.stored);
        // The car's own limits come from its descriptor rather than from the car in the scene,
        // whose settings may already have been replaced by the parking ones.
        const auto own = content::TaxiTemplates::Descriptor(c.expectedCar).settings;
        EXPECT_EQ(Car()->name(), content::TaxiTemplates::Descriptor(c.expectedCar).name) << label;
        const auto& s = Controller()->settings;
        // The parking limits are the same fixed numbers for each vehicle. For {2, 0} the top speed
        // must be 9, while {0, 12} falls back to car 0 and must have that car's own top speed.
        EXPECT_FLOAT_EQ(s.topSpeed, c.parking ? 9.0f : own.topSpeed) << label;
        EXPECT_FLOAT_EQ(s.reverseTopSpeed, c.parking ? 2.5f : own.reverseTopSpeed) << label;
        EXPECT_FLOAT_EQ(s.steeringLock, c.parking ? 30.0f : own.steeringLock) << label;
        // Parking without a course: the car waits out of play for a start that never comes.
        EXPECT_EQ(Car()->activeSelf(), !c.parking) << label;
        // A car out of play has no shared rigidbody, so code that uses Body() has to allow for
        // null until the car is put in play.
        EXPECT_EQ(Body() != nullptr, !c.parking) << label;
    });
}

TEST_F(VehicleManagerTest, EveryLevelCarSeatsItsPeopleInsideItAndCarriesItsLevelParts) {
    const auto& cars = content::LevelCarTemplates::All();
    // Fatal, because the loop uses the same index for the templates and the descriptors, so both
    // lists must have the same length.
    ASSERT_EQ(cars.size(), static_cast<size_t>(content::TaxiTemplates::kCount));
    for (int i = 0; i < content::TaxiTemplates::kCount; ++i) {
        // The cars stay in the scene while the loop goes on, so each is set 10 further along x:
        // car 3 stands at x = 30.
        engine::GameObject* car =
            engine::Instantiate(cars[i], Vector3{i * 10.0f, 50, 0}, engine::Quaternion::identity());
        const auto d = content::TaxiTemplates::Descriptor(i);
        const std::string label = d.name;
        // Seats (the seated person's feet) within the body's outline, below its top.
        auto inside = [&](const engine::Transform* t) {
            // The outline is centred on x = 0 and on bodyOffsetZ. With a body 4 long and an offset
            // of 0.2, a seat may lie between z = -1.8 and 2.2. Height has only an upper bound.
            const Vector3 p = t->localPosition();
            return std::abs(p.x) < 0.5f * d.bodySize.x &&
                   std::abs(p.z - d.bodyOffsetZ) < 0.5f * d.bodySize.z &&
                   p.y < d.bodyClearance + d.bodySize.y;
        };
        auto* seating = car->GetComponent<CharacterSittingScript>();
        ASSERT_NE(seating, nullptr) << label;
        EXPECT_GE(seating->passengerPosition.size(), 3u) << label;
        for (const auto& seat : seating->passengerPosition) {
            EXPECT_TRUE(inside(seat.get())) << label << " " << seat->name();
            auto* points = seat->gameObject()->GetComponent<PassengerIkPoints>();
            ASSERT_NE(points, nullptr) << label;
            EXPECT_TRUE(points->leftPoint && points->rightPoint && points->Lfoot && points->RFoot) << label;
        }
        EXPECT_TRUE(inside(seating->driverPosition.get())) << label;
        EXPECT_TRUE(seating->rightHandPessanger && seating->EndPoint && seating->lefthand) << label;
        // Checked both ways: a rickshaw must have no right door, and any other car must have one.
        EXPECT_EQ(seating->rightDoor != nullptr, !content::TaxiTemplates::IsRickshaw(i)) << label;
        // The model is the driver's first child, and both hand scripts must sit on that object
        // itself.
        engine::GameObject* model = seating->Driver->transform()->children().front()->gameObject();
        EXPECT_NE(model->GetComponent<IKScript>(), nullptr) << label;
        EXPECT_NE(model->GetComponent<IKScriptSingleHand>(), nullptr) << label;

        auto* nitro = car->GetComponent<VehicleNitro1>();
        ASSERT_NE(nitro, nullptr) << label;
        EXPECT_TRUE(nitro->nosparticles && nitro->Car1AfterBurner1 && nitro->Car1AfterBurner2 &&
                    nitro->nitroparticles)
            << label;
        auto* script = car->GetComponent<CarScript>();
        ASSERT_NE(script, nullptr) << label;
        // The link must lead to this car's own nitro component, not merely be set.
        EXPECT_EQ(script->vehicleNitro.get(), nitro) << label;
        EXPECT_TRUE(script->BrakeLights) << label;
        EXPECT_EQ(car->tag(), "Player") << label;
        EXPECT_NE(car->GetComponent<engine::VehicleViewConfig>(), nullptr) << label;
    }
}

// In a parking level the driver starts hidden with the animator at triple speed. After three
// seconds the meshes appear and the speed returns to 1. The checks at 2.9 and 3.1 seconds enclose
// that moment.
TEST_F(VehicleManagerTest, ParkingDriverShowsThreeSecondsInSeatedAndPosed) {
    OpenLevel(1, 3);
    auto* seating = Car()->GetComponent<CharacterSittingScript>();
    auto* animator = seating->Driver->GetComponentInChildren<engine::Animator>(true);
    EXPECT_FALSE(DriverShown(*Car()));
    EXPECT_FLOAT_EQ(animator->speed, 3.0f);
    Run(2.9);
    EXPECT_FALSE(DriverShown(*Car()));
    Run(0.2);
    EXPECT_TRUE(DriverShown(*Car()));
    EXPECT_FLOAT_EQ(animator->speed, 1.0f);
    EXPECT_TRUE(seating->Driver->GetComponentInChildren<IKScript>(true)->enabled());
}

TEST_F(VehicleManagerTest, ParkingStartPutsTheCarInPlayThereAndResetsReturnThere) {
    // Opened without a course, so the car is inactive and has no body until the test supplies a
    // start itself.
    OpenLevel(1, 8);
    engine::GameObject* start = engine::GameObject::Create("ParkingStart");
    start->transform()->SetPositionAndRotation({30, 0.4f, -12}, engine::Quaternion::Euler(0, 45, 0));
    // This one call activates the car, gives it a body, moves it to the start and records the
    // start as the last checkpoint, which is why the later reset comes back here.
    VehicleManagerScript::instance->SetParkingLevelPosition(start->transform());
    ASSERT_TRUE(Car()->activeInHierarchy());
    ASSERT_NE(Body(), nullptr);
    EXPECT_TRUE(Car()->transform()->position() == start->transform()->position());
    EXPECT_EQ(VehicleManagerScript::lastpointPosition.get(), start->transform());

    Run(1.0);
    Body()->SetVelocity({4, 0, 0});
    VehicleManagerScript::instance->ResetVehicle();
    // A reset places the car 1.6 above the checkpoint: 0.4 + 1.6 = 2.0. The first placement above
    // had no such lift.
    EXPECT_NEAR(Vector3::Distance(Car()->transform()->position(), Vector3{30, 2.0f, -12}), 0.0f, 1e-3f);
}

// Brings the car into a state where everything is wrong at once (overturned, moving, spinning, in
// slow motion) and checks that one reset puts all of it right.
TEST_F(VehicleManagerTest, ResetStandsTheCarUprightOverTheCheckpointAtRest) {
    OpenLevel(0, 0);
    Run(0.5);
    engine::GameObject* point = engine::GameObject::Create("Checkpoint");
    // The checkpoint is tilted by 10 and 5 degrees on purpose: the reset must keep only its 90
    // degree heading, or the car would stand askew.
    point->transform()->SetPositionAndRotation({-20, 3, 40}, engine::Quaternion::Euler(10, 90, 5));
    VehicleManagerScript::lastpointPosition = point->transform();
    Car()->transform()->SetRotation(engine::Quaternion::Euler(0, 200, 170));  // on its roof
    Body()->SetVelocity({5, -3, 8});
    Body()->SetAngularVelocity({1, 2, 3});
    engine::Time::SetTimeScale(0.3f);

    VehicleManagerScript::instance->ResetVehicle();
    const engine::Transform* t = Car()->transform();
    // The height is the checkpoint's 3 plus the lift of 1.6.
    EXPECT_NEAR(Vector3::Distance(t->position(), Vector3{-20, 4.6f, 40}), 0.0f, 1e-3f);
    // A heading of 90 degrees turns forward into +x, which is Vector3::right. The car's earlier
    // heading of 200 must leave no trace.
    EXPECT_NEAR(Vector3::Distance(t->forward(), Vector3::right()), 0.0f, 1e-3f);  // facing 90 degrees
    EXPECT_NEAR(Vector3::Distance(t->up(), Vector3::up()), 0.0f, 1e-3f);
    // Exact zero can be expected because no frame runs between the reset and this check, so
    // gravity hasn't acted yet.
    EXPECT_EQ(Body()->velocity().magnitude(), 0.0f);
    EXPECT_EQ(Body()->angularVelocity().magnitude(), 0.0f);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(GameManagerScript::instance->Controls->activeSelf());
}

// Covers both reasons for a reset to do nothing: a car that isn't in play, and a car in play whose
// checkpoint object has been destroyed.
TEST_F(VehicleManagerTest, ResetWithoutACheckpointOrABodyLeavesTheCarAlone) {
    // Parking with no course: no body in play and no checkpoint.
    OpenLevel(1, 0);
    const Vector3 before = Car()->transform()->position();
    VehicleManagerScript::instance->ResetVehicle();
    // Exact equality, because a reset that does nothing must not write the position at all.
    EXPECT_TRUE(Car()->transform()->position() == before);

    // A stunt car whose checkpoint is gone.
    ForEachFresh(std::vector<int>{0}, [&](int) {
        OpenLevel(0, 0);
        engine::GameObject* point = engine::GameObject::Create("Checkpoint");
        VehicleManagerScript::lastpointPosition = point->transform();
        engine::Destroy(point);
        // Gives the destruction a frame to take effect, so that the shared checkpoint reference no
        // longer leads to a living object.
        Frames(1);
        // Read after that frame, not before it: this car has a body, and physics may have moved it
        // in the meantime.
        const Vector3 at = Car()->transform()->position();
        VehicleManagerScript::instance->ResetVehicle();
        EXPECT_TRUE(Car()->transform()->position() == at);
    });
}

}  // namespace

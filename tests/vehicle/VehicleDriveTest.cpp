/*
 * Drives the stock sedan and rickshaw through scripted manoeuvres and checks speed, braking,
 * steering, stability, repeatability and collisions against physical bounds. A test builds its own
 * Proving, gets a vehicle, writes the controls and then advances the engine step by step, often
 * sampling extremes on the way. Controls are written once and relied on to hold over later steps,
 * but AccelerateTo releases the throttle on return, so tests that need drive afterwards write it
 * again. Step counts become seconds at 0.02 s per step.
 */
#include <functional>

#include "VehicleFixture.h"
#include "engine/core/Mathf.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TriangleMesh.h"

using namespace vehicletest;

TEST(VehicleDrive, ReachesItsTopSpeedsAndNeverExceedsThem) {
    struct Case {
        const char* name;
        VehicleDescriptor desc;
        float throttle;
        int seconds;
    };
    const Case cases[] = {
        {"sedan forward", VehicleDescriptor::Sedan(), 1, 25},
        {"sedan reverse", VehicleDescriptor::Sedan(), -1, 10},
        {"rickshaw forward", VehicleDescriptor::Rickshaw(), 1, 20},
        {"rickshaw reverse", VehicleDescriptor::Rickshaw(), -1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Proving p;
        VehicleController* v = p.Vehicle(c.desc);
        // The target carries the sign of speed(), so reversing aims at a negative value and the
        // extreme is tracked with min instead of max. Starting from 0 works for both directions.
        const float top = c.throttle > 0 ? v->settings.topSpeed : -v->settings.reverseTopSpeed;
        v->ThrottleInput(c.throttle);
        float fastest = 0;
        // At 50 steps a second the 25 s case runs 1250 steps. The peak is sampled on each one, so
        // a brief overshoot can't hide behind a good final speed.
        for (int i = 0; i < c.seconds * 50; ++i) {
            p.Steps(1);
            fastest = c.throttle > 0 ? std::max(fastest, v->speed()) : std::min(fastest, v->speed());
        }
        EXPECT_NEAR(v->speed(), top, 0.005f * std::fabs(top));    // reached
        EXPECT_LE(std::fabs(fastest), std::fabs(top) * 1.0001f);  // never beyond
        EXPECT_EQ(v->reversing(), c.throttle < 0);
        // Not even when something shoves it.
        v->rigidbody()->SetVelocity(v->transform()->forward() * top * 1.5f);
        // The throttle is still held, and a single step has to bring 1.5 times the top speed back
        // under the limit.
        p.Steps(1);
        EXPECT_LE(std::fabs(v->speed()), std::fabs(top) * 1.0001f);
    }
}

TEST(VehicleDrive, AcceleratesLikeACar) {
    Proving p;
    VehicleController* v = p.Vehicle(VehicleDescriptor::Sedan());
    // 0 to 90 km/h in about nine seconds: a taxi, not a race car.
    const int steps = p.AccelerateTo(v, 0.99f * v->settings.topSpeed);
    // The window is 300 to 600 steps. A car that never gets there uses up AccelerateTo's 2000-step
    // budget, which reads as 40 s and fails the upper bound.
    EXPECT_GT(steps * 0.02f, 6.0f);
    EXPECT_LT(steps * 0.02f, 12.0f);
}

TEST(VehicleDrive, BrakesToAStopAndHolds) {
    Proving p;
    VehicleController* v = p.Vehicle(VehicleDescriptor::Sedan());
    p.AccelerateTo(v, 20);
    const float startZ = v->transform()->position().z;
    v->BrakeInput(1);
    float noseDown = 0;
    int steps = 0;
    while (v->speed() > 0.05f && steps < 500) {
        p.Steps(1);
        ++steps;
        noseDown = std::min(noseDown, v->transform()->forward().y);
    }
    const float distance = v->transform()->position().z - startZ;
    EXPECT_LT(steps * 0.02f, 3.0f);
    // From 20 m/s the stopping distance is v^2 / (2a): 400 / (2 * 8.83) is about 22.7 m at 0.9 g.
    // The bounds allow mean decelerations from 6.7 to 11.1 m/s^2.
    EXPECT_GT(distance, 18.0f);  // about 0.9 g
    EXPECT_LT(distance, 30.0f);
    EXPECT_LT(noseDown, -0.01f);  // weight moves onto the front wheels
    EXPECT_TRUE(v->braking());
    const Vector3 stoppedAt = v->transform()->position();
    p.Steps(100);
    EXPECT_LT((v->transform()->position() - stoppedAt).magnitude(), 0.05f);
    EXPECT_LT(std::fabs(v->speed()), 0.05f);
}

TEST(VehicleDrive, EngineBrakingSlowsACoastingCar) {
    Proving p;
    VehicleController* v = p.Vehicle(VehicleDescriptor::Sedan());
    p.AccelerateTo(v, 15);
    p.Steps(150);
    EXPECT_LT(v->speed(), 13.0f);
    EXPECT_GT(v->speed(), 9.0f);
}

TEST(VehicleDrive, SteeringLockAndTurningCircle) {
    for (float steer : {1.0f, -1.0f}) {
        SCOPED_TRACE(steer);
        Proving p;
        VehicleController* v = p.Vehicle(VehicleDescriptor::Sedan());
        p.AccelerateTo(v, 3);
        v->SteerInput(steer);
        for (int i = 0; i < 150; ++i) {
            // Switching the throttle around 3 m/s holds the speed, since the circle worked out
            // below applies at low speed and a coasting car would keep slowing.
            v->ThrottleInput(v->speed() < 3 ? 0.5f : 0.0f);
            p.Steps(1);
            ASSERT_LE(std::fabs(v->steerAngle()), v->settings.steeringLock);
        }
        const float lock = v->settings.steeringLock;
        EXPECT_FLOAT_EQ(v->steerAngle(), steer * lock);
        // Low-speed circle: the rear axle turns about a point wheelBase / tan(lock) to the side.
        const float wheelBase = 2.65f, comToRearAxle = 0.5f * wheelBase + v->settings.centerOfMass.z;
        // Example: a 30 degree lock would give 2.65 / 0.577, about 4.6 m, from the turning point
        // to the middle of the rear axle.
        const float rear = wheelBase / std::tan(lock * Mathf::Deg2Rad);
        // The centre of mass is offset from that axle along the car, at right angles to the
        // radius, so its own circle is the hypotenuse.
        const float expected = std::sqrt(rear * rear + comToRearAxle * comToRearAxle);
        const float yawRate = v->rigidbody()->angularVelocity().y;  // positive turns right
        EXPECT_GT(yawRate * steer, 0.0f);
        EXPECT_NEAR(v->speed() / std::fabs(yawRate), expected, 0.1f * expected);
        // The inner front wheel turns further than the outer one.
        Transform* inner = v->transform()->Find(steer > 0 ? "Wheel FR" : "Wheel FL");
        Transform* outer = v->transform()->Find(steer > 0 ? "Wheel FL" : "Wheel FR");
        // Euler angles may come back as 350 for a wheel turned 10 degrees left; DeltaAngle makes
        // that -10, so sizes and signs can be compared.
        auto yaw = [](Transform* t) { return Mathf::DeltaAngle(0, t->localEulerAngles().y); };
        EXPECT_GT(std::fabs(yaw(inner)), std::fabs(yaw(outer)));
        EXPECT_GT(yaw(outer) * steer, 0.0f);
    }
}

TEST(VehicleDrive, SteeringNarrowsWithSpeed) {
    Proving p;
    VehicleController* v = p.Vehicle(VehicleDescriptor::Sedan());
    p.AccelerateTo(v, v->settings.topSpeed * 0.99f);
    v->ThrottleInput(1);
    v->SteerInput(1);
    p.Steps(10);
    EXPECT_LT(v->steerAngle(), 0.5f * v->settings.steeringLock);
    EXPECT_GT(v->steerAngle(), 0.0f);
    EXPECT_GT(v->transform()->up().y, 0.99f);  // grips and stays flat at full steer
}

TEST(VehicleDrive, HandbrakeTurnSlides) {
    float slip[2] = {0, 0};
    // The loop index is both the handbrake input and the slot for that run's peak slip, so the two
    // runs differ in nothing else.
    for (int handbrake = 0; handbrake < 2; ++handbrake) {
        Proving p;
        VehicleController* v = p.Vehicle(VehicleDescriptor::Sedan());
        p.AccelerateTo(v, 15);
        v->SteerInput(1);
        v->HandbrakeInput(static_cast<float>(handbrake));
        float upMin = 1;
        for (int i = 0; i < 60; ++i) {
            p.Steps(1);
            slip[handbrake] = std::max(slip[handbrake], SlipAngle(v));
            upMin = std::min(upMin, v->transform()->up().y);
        }
        EXPECT_GT(upMin, 0.95f);
        if (handbrake) {
            EXPECT_GT(v->WheelSkid(2), 0.1f);  // a rear wheel is sliding
        }
    }
    EXPECT_LT(slip[0], 10.0f);  // gripping: it goes where it points
    EXPECT_GT(slip[1], 25.0f);  // the tail steps out
}

TEST(VehicleDrive, KerbsDoNotFlipIt) {
    struct Case {
        const char* name;
        VehicleDescriptor desc;
        float angle;  // degrees between the heading and the kerb line
        float speed;  // m/s
        bool step;    // up onto a raised pavement rather than over a strip
    };
    const Case cases[] = {
        {"sedan square over a strip", VehicleDescriptor::Sedan(), 90, 15, false},
        {"sedan glancing over a strip", VehicleDescriptor::Sedan(), 20, 15, false},
        {"sedan square onto a pavement", VehicleDescriptor::Sedan(), 90, 12, true},
        {"sedan glancing onto a pavement", VehicleDescriptor::Sedan(), 15, 12, true},
        {"rickshaw square onto a pavement", VehicleDescriptor::Rickshaw(), 90, 8, true},
        {"rickshaw glancing over a strip", VehicleDescriptor::Rickshaw(), 25, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Proving p;
        // A 0.15 m kerb along X at z = 20.
        if (c.step)
            Proving::Block("Pavement", {0, 0.075f, 70}, {400, 0.15f, 100});
        else
            Proving::Block("Kerb", {0, 0.075f, 20}, {400, 0.15f, 0.5f});
        const float rad = c.angle * Mathf::Deg2Rad;
        // Backs off 12 m along the heading from the kerb point (0, 0, 20). At 90 degrees the car
        // starts at z = 8 with yaw 0; at 15 degrees it starts near (-11.6, 0, 16.9) with yaw 75,
        // almost parallel to the kerb.
        const Vector3 start(-12.0f * std::cos(rad), 0, 20 - 12.0f * std::sin(rad));
        VehicleController* v = p.Vehicle(c.desc, start, 90 - c.angle);
        v->rigidbody()->SetVelocity(v->transform()->forward() * c.speed);
        float upMin = 1;
        for (int i = 0; i < 150; ++i) {
            v->ThrottleInput(v->speed() < c.speed ? 0.5f : 0.0f);
            p.Steps(1);
            upMin = std::min(upMin, v->transform()->up().y);
        }
        EXPECT_GT(upMin, 0.97f);
        // 21 m is beyond the strip's far edge at 20.25 m and a metre onto the pavement, which
        // begins at 20 m.
        EXPECT_GT(v->transform()->position().z, 21.0f);  // went over, not stopped by it
        EXPECT_EQ(v->groundedWheelCount(), v->wheelCount());
    }
}

TEST(VehicleDrive, ThreeWheelerIsStableAtLowSpeedAndCanTipAtSpeed) {
    struct Case {
        float speed;
        bool tips;
    };
    const Case cases[] = {{2, false}, {3, false}, {4, false}, {13.5f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Proving p;
        VehicleController* v = p.Vehicle(VehicleDescriptor::Rickshaw());
        p.AccelerateTo(v, c.speed);
        v->SteerInput(1);  // full lock and held
        float upMin = 1;
        int groundedMin = 3;
        for (int i = 0; i < 250; ++i) {
            // The tipping case keeps full throttle so the turn doesn't scrub off its speed; the
            // slow cases drive only when below their target.
            v->ThrottleInput(c.tips || v->speed() < c.speed ? 1.0f : 0.0f);
            p.Steps(1);
            upMin = std::min(upMin, v->transform()->up().y);
            groundedMin = std::min(groundedMin, v->groundedWheelCount());
        }
        if (c.tips) {
            EXPECT_LT(upMin, 0.3f);  // on its side
        } else {
            EXPECT_GT(upMin, 0.97f);
            EXPECT_EQ(groundedMin, 3);
        }
    }
}

namespace {

// Writes the vehicle's controls from its own FixedUpdate, as a player or autopilot does.
class StepDriver : public Component {
public:
    Ref<VehicleController> vehicle;
    int steps = 0;
    void FixedUpdate() override {
        if (++steps == 1) vehicle->ThrottleInput(1);
    }
};

}  // namespace

TEST(VehicleDrive, ControlsWrittenInFixedUpdateActInThatStep) {
    Proving p;
    VehicleController* v = p.Vehicle(VehicleDescriptor::Sedan());
    // The driver runs after the vehicle in FixedUpdate order, and still reaches this step.
    GameObject* driverObject = GameObject::Create("Driver");
    auto* driver = driverObject->AddComponent<StepDriver>();
    driver->vehicle = v;
    p.engine.Frame(0.0);  // Start the driver without a step
    p.Steps(1);
    EXPECT_EQ(driver->steps, 1);
    // From rest, 0.02 m/s after one 0.02 s step is 1 m/s^2 on average; a throttle that took effect
    // a step later would leave the car standing.
    EXPECT_GT(v->speed(), 0.02f);
}

TEST(VehicleDrive, DisabledControllerHoldsTheVehicleWithItsBrakes) {
    Proving p;
    // An 8 degree slope rising toward +Z, about 4.5 m up where the car is dropped onto it.
    Proving::Block("Slope", {0, 4, 40}, {20, 1, 60}, {-8, 0, 0});
    VehicleController* v = p.Vehicle(VehicleDescriptor::Sedan(), {0, 5.2f, 40});
    v->SetEnabled(false);
    p.Steps(50);
    const Vector3 parked = v->transform()->position();
    // This input must do nothing while the controller is disabled, yet it is not written again:
    // the drive-off after SetEnabled(true) relies on this same throttle.
    v->ThrottleInput(1);
    p.Steps(150);
    EXPECT_LT((v->transform()->position() - parked).magnitude(), 0.05f);
    EXPECT_EQ(v->groundedWheelCount(), 4);
    v->SetEnabled(true);
    p.Steps(100);
    EXPECT_GT(v->speed(), 3.0f);  // drives off up the slope
}

TEST(VehicleDrive, ResetPutsItUprightAtRestWhereItIs) {
    Proving p;
    VehicleController* v = p.Vehicle(VehicleDescriptor::Sedan(), {10, 0, 10}, 30);
    // Flip it onto its roof.
    v->transform()->SetPositionAndRotation({10, 2, 10}, Quaternion::Euler(0, 30, 180));
    p.Steps(100);
    // Asserted, because a car that had rolled back onto its wheels could pass the checks below
    // without Reset doing anything.
    ASSERT_LT(v->transform()->up().y, -0.9f);
    v->Reset();
    p.Steps(50);
    EXPECT_GT(v->transform()->up().y, 0.999f);
    EXPECT_NEAR(Mathf::DeltaAngle(v->transform()->eulerAngles().y, 30), 0.0f, 1.0f);
    EXPECT_LT(std::fabs(v->speed()), 0.05f);
    EXPECT_NEAR(v->transform()->position().x, 10.0f, 0.3f);
    EXPECT_NEAR(v->transform()->position().z, 10.0f, 0.3f);
    EXPECT_EQ(v->groundedWheelCount(), 4);
}

TEST(VehicleDrive, SameScriptedDriveGivesTheSamePose) {
    // Throttle, a slalom, a handbrake flick and a stop, scripted by step.
    auto run = [](float steerScale) {
        // A new engine and world per run, so neither run starts from the other's state; only the
        // hash leaves the lambda.
        Proving p;
        Proving::Block("Kerb", {0, 0.075f, 60}, {50, 0.15f, 0.5f});
        VehicleController* v = p.Vehicle(VehicleDescriptor::Sedan());
        for (int i = 0; i < 500; ++i) {
            v->ThrottleInput(i < 300 ? 1.0f : 0.0f);
            // One full sine takes about 126 steps, 2.5 s. The other phases lie on top of it:
            // throttle up to step 299, handbrake from 321 to 359, brake from 401 on.
            v->SteerInput(steerScale * std::sin(i * 0.05f));
            v->HandbrakeInput(i > 320 && i < 360 ? 1.0f : 0.0f);
            v->BrakeInput(i > 400 ? 1.0f : 0.0f);
            p.Steps(1);
        }
        return PoseHash(v);
    };
    const uint64_t first = run(0.6f);
    EXPECT_EQ(run(0.6f), first);
    EXPECT_NE(run(0.61f), first);
}

// Thin surfaces as the city has them (one-sided triangle meshes, like the road
// and a bridge deck): a car flying at them faster than its own size per step
// stops at them instead of passing through.
TEST(VehicleDrive, NeverPassesThroughTheRoadOrAThinWallAtSpeed) {
    struct Case {
        const char* name;
        std::vector<Vector3> quad;  // corners of the surface, wound to face the car
        Vector3 start;
        Vector3 velocity;  // m/s
        // True while the car's position is still on the near side of the surface. Each lambda has
        // its own type, so std::function is what lets them share a table.
        std::function<bool(const Vector3&)> stoppedBy;
    };
    const Case cases[] = {
        {"falling onto a deck",
         {{-20, 10, -20}, {-20, 10, 20}, {20, 10, 20}, {20, 10, -20}},
         {0, 14, 0},
         {0, -60, 0},
         [](const Vector3& p) { return p.y > 9.5f; }},
        {"sliding sideways into a wall",
         {{6, 0, -20}, {6, 6, -20}, {6, 6, 20}, {6, 0, 20}},
         {0, 0.3f, 0},
         {60, 0, 0},
         [](const Vector3& p) { return p.x < 6.0f; }},
        {"head-on into a wall",
         {{-20, 0, 8}, {20, 0, 8}, {20, 6, 8}, {-20, 6, 8}},
         {0, 0.3f, 0},
         {0, 0, 60},
         [](const Vector3& p) { return p.z < 8.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Proving p;
        GameObject* surface = GameObject::Create("Surface");
        surface->AddComponent<MeshCollider>()->SetMesh(
            TriangleMesh::Create(c.quad, {0, 1, 2, 0, 2, 3}, "surface"));
        // Built directly and not through Proving::Vehicle, whose 25 settling steps would use up
        // part of the fall before the velocity is set.
        GameObject* car = VehicleBuilder::Build(VehicleDescriptor::Sedan(), c.start);
        p.Steps(1);
        car->GetComponent<Rigidbody>()->SetVelocity(c.velocity);
        for (int i = 0; i < 100; ++i) {
            // At 60 m/s the car would move 1.2 m per step. The position is checked after each
            // step, so passing through and being pushed back also counts as a failure.
            p.Steps(1);
            if (!c.stoppedBy(car->transform()->position())) {
                ADD_FAILURE() << "passed through at step " << i;
                break;
            }
        }
    }
}

/*
 * Loads the test track as a scene and proves it usable by driving on it. It first looks up the
 * named objects and the camera's target, then lets the car settle, probes the ramp with downward
 * rays, and finally runs the car over the kerb and brakes. The order matters, as the drive starts
 * from the settled car.
 */
#include "VehicleFixture.h"
#include "content/testtrack/TestTrack.h"
#include "engine/core/Find.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/vehicle/VehicleFollowCamera.h"

using namespace vehicletest;

TEST(TestTrack, BuildsADrivableProvingGround) {
    Engine engine;
    // The physics service is in place before the scene that fills it with colliders is loaded.
    engine.AddService(std::make_unique<PhysicsWorld>());
    engine.scenes().Register("TestTrack", 0, BuildTestTrack);
    ASSERT_NE(engine.scenes().LoadSceneNow("TestTrack"), nullptr);

    GameObject* car = GameObject::Find("Player Car");
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->CompareTag("Player"));
    for (const char* name : {"Ground", "Trigger Zone", "Kerb", "Ramp", "Wall", "Main Camera"})
        EXPECT_NE(GameObject::Find(name), nullptr) << name;
    EXPECT_TRUE(GameObject::Find("Trigger Zone")->CompareTag("TestTrigger"));
    auto* cam = FindObjectOfType<VehicleFollowCamera>();
    ASSERT_NE(cam, nullptr);
    auto* vehicle = car->GetComponent<VehicleController>();
    EXPECT_EQ(cam->playerVehicle(), vehicle);

    // The car settles on its wheels at the start.
    engine.RunFor(1.0);
    EXPECT_EQ(vehicle->groundedWheelCount(), 4);
    EXPECT_LT(std::fabs(vehicle->speed()), 0.05f);

    // The ramp's top surface is 1.2 m up at its far end.
    RaycastHit hit;
    // A 12 degree slope rises 1.2 m over 1.2 / tan(12) = 5.65 m. The ray lands 0.2 m short of that
    // edge so that it cannot miss the ramp, where the surface is 1.157 m high, inside the 0.06
    // tolerance.
    const float rampTopZ = TestTrackLayout::rampZ + 1.2f / std::tan(12 * Mathf::Deg2Rad) - 0.2f;
    ASSERT_TRUE(
        Physics::Raycast({TestTrackLayout::rampX, 5, rampTopZ}, {0, -1, 0}, 10, Physics::AllLayers, hit));
    EXPECT_EQ(hit.collider->name(), "Ramp");
    EXPECT_NEAR(hit.point.y, 1.2f, 0.06f);
    // 0.3 m up the slope the height is 0.3 * tan(12) = 0.064 m.
    ASSERT_TRUE(Physics::Raycast({TestTrackLayout::rampX, 5, TestTrackLayout::rampZ + 0.3f}, {0, -1, 0}, 10,
                                 Physics::AllLayers, hit));
    EXPECT_NEAR(hit.point.y, 0.06f, 0.03f);  // meets the ground at its foot

    // Drive up the runway, over the kerb, and stop before the wall.
    vehicle->ThrottleInput(1);
    while (car->transform()->position().z < TestTrackLayout::kerbZ + 10) engine.Frame(0.02);
    vehicle->ThrottleInput(0);
    vehicle->BrakeInput(1);
    engine.RunFor(3.0);
    // An up.y above 0.99 means the car leans less than about 8 degrees after the kerb and the
    // stop.
    EXPECT_GT(car->transform()->up().y, 0.99f);
    EXPECT_LT(car->transform()->position().z, TestTrackLayout::wallZ);
    EXPECT_LT(std::fabs(vehicle->speed()), 0.05f);
}

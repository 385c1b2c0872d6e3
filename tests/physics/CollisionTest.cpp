#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"

using namespace physicstest;

namespace {

// A ball flying without gravity into a static wall at `speed` m/s.
struct Impact : PhysicsScene {
    GameObject* ball;
    GameObject* wall;
    EventLog* ballLog;
    EventLog* wallLog;
    explicit Impact(float speed) {
        world->SetGravity({0, 0, 0});
        wall = Box("Wall", {5, 0, 0}, {1, 4, 4});
        wall->SetTag("Wall");
        ball = GameObject::Create("Ball");
        ball->SetTag("Player");
        ball->AddComponent<Rigidbody>()->SetMass(2);
        ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
        ball->transform()->SetPosition({2, 0, 0});  // 2.5 m from the wall
        ball->GetComponent<Rigidbody>()->SetVelocity({speed, 0, 0});
        ballLog = ball->AddComponent<EventLog>();
        wallLog = wall->AddComponent<EventLog>();
    }
};

}  // namespace

TEST(Collision, ReportsTheOtherSideAndThePreStepImpactSpeed) {
    for (float speed : {2.0f, 6.0f, 15.0f}) {
        SCOPED_TRACE(speed);
        Impact s(speed);
        s.Steps(150);
        ASSERT_EQ(s.ballLog->Count("Collision:Wall"), 1);
        const Collision& hit = s.ballLog->lastCollision;
        EXPECT_TRUE(hit.gameObject->CompareTag("Wall"));
        EXPECT_EQ(hit.rigidbody, nullptr);
        EXPECT_NEAR(hit.impactSpeed, speed, 0.02f * speed);
        EXPECT_NEAR(hit.normalSpeed, speed, 0.02f * speed);
        EXPECT_NEAR(hit.relativeVelocity.x, speed, 0.02f * speed);
        ASSERT_FALSE(hit.contacts.empty());
        EXPECT_NEAR(hit.contacts.front().normal.x, -1.0f, 1e-3f);  // from the wall toward the ball
        EXPECT_NEAR(hit.contacts.front().point.x, 4.5f, 0.1f);
        // The solver stopped the ball in the same step that reported it.
        EXPECT_LT(std::fabs(s.ball->GetComponent<Rigidbody>()->velocity().x), 0.5f * speed);

        ASSERT_EQ(s.wallLog->Count("Collision:Ball"), 1);
        const Collision& seen = s.wallLog->lastCollision;
        EXPECT_TRUE(seen.gameObject->CompareTag("Player"));
        EXPECT_EQ(seen.rigidbody, s.ball->GetComponent<Rigidbody>());
        EXPECT_NEAR(seen.relativeVelocity.x, -speed, 0.02f * speed);
        EXPECT_NEAR(seen.contacts.front().normal.x, 1.0f, 1e-3f);
    }
}

TEST(Collision, RestingContactEntersOnceAndReachesTheBodyObject) {
    PhysicsScene s;
    s.Ground();
    // Body on the root, shape on a child: both objects hear about the ground.
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition({0, 3, 0});
    crate->AddComponent<Rigidbody>()->SetMass(5);
    GameObject* shell = PhysicsScene::Box("Shell", {0, 3, 0}, {1, 1, 1}, 0, crate);
    auto* crateLog = crate->AddComponent<EventLog>();
    auto* shellLog = shell->AddComponent<EventLog>();
    s.Steps(150);
    EXPECT_EQ(crateLog->Count("Collision:Ground"), 1);
    EXPECT_EQ(shellLog->Count("Collision:Ground"), 1);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
    EXPECT_EQ(s.world->stats().contactPairs, 1u);
}

TEST(Collision, KinematicBodiesPushDynamicOnesButNotStaticGeometry) {
    PhysicsScene s;
    s.world->SetGravity({0, 0, 0});
    GameObject* wall = PhysicsScene::Box("Wall", {0, 0, 3}, {4, 4, 0.5f});
    GameObject* pusher = PhysicsScene::Box("Pusher", {-3, 0, 0}, {1, 1, 1}, 1);
    pusher->GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* crate = PhysicsScene::Box("Crate", {0, 0, 0}, {1, 1, 1}, 1);
    auto* pusherLog = pusher->AddComponent<EventLog>();
    // Move the pusher 4 m along +X over one second, then into the wall along +Z.
    for (int i = 1; i <= 50; ++i) {
        pusher->GetComponent<Rigidbody>()->MovePosition({-3.0f + 4.0f * i / 50.0f, 0, 0});
        s.Steps(1);
    }
    EXPECT_GT(crate->transform()->position().x, 1.4f);  // pushed ahead
    EXPECT_NEAR(pusher->transform()->position().x, 1.0f, 1e-4f);
    for (int i = 1; i <= 50; ++i) {
        pusher->GetComponent<Rigidbody>()->MovePosition({1, 0, 3.0f * i / 50.0f});
        s.Steps(1);
    }
    EXPECT_EQ(pusherLog->Count("Collision:Wall"), 0);
    EXPECT_NEAR(pusher->transform()->position().z, 3.0f, 1e-4f);  // passes through: nothing stops it
    (void)wall;
}

// Car-sized boxes on the ground: a kinematic "traffic car" that pushes with
// its mass meets a resting dynamic "taxi" of the same mass, either by driving
// into it or because the taxi is released deep inside it.
struct MassivePush {
    const char* name;
    float startOffset;  // metres from the taxi's centre to the car's, along X
    float carSpeed;     // m/s along +X
    float speedBound;   // the fastest the taxi may move, m/s
};

class MassivePushTest : public ::testing::TestWithParam<MassivePush> {};

TEST_P(MassivePushTest, ShovesTheOtherBodyButNeverThrowsIt) {
    const MassivePush c = GetParam();
    PhysicsScene s;
    PhysicsScene::Ground();
    const Vector3 size{4.2f, 1.5f, 1.8f};
    GameObject* taxi = PhysicsScene::Box("Taxi", {0, 0.75f, 0}, size, 1200);
    GameObject* car = PhysicsScene::Box("Car", {-c.startOffset, 0.76f, 0.3f}, size, 1200);
    auto* carBody = car->GetComponent<Rigidbody>();
    carBody->SetIsKinematic(true);
    carBody->SetPushesWithItsMass(true);
    auto* taxiBody = taxi->GetComponent<Rigidbody>();
    float fastest = 0, highest = 0;
    for (int i = 1; i <= 150; ++i) {
        carBody->MovePosition({-c.startOffset + c.carSpeed * 0.02f * i, 0.76f, 0.3f});
        s.Steps(1);
        fastest = std::max(fastest, taxiBody->velocity().magnitude());
        highest = std::max(highest, taxi->transform()->position().y);
    }
    EXPECT_LE(fastest, c.speedBound) << c.name;
    EXPECT_LT(highest, 1.5f) << c.name;  // never lifted off the ground
    const Vector3 apart = taxi->transform()->position() - car->transform()->position();
    EXPECT_TRUE(std::fabs(apart.x) > size.x - 0.05f || std::fabs(apart.z) > size.z - 0.05f)
        << c.name << " still overlaps";
}

INSTANTIATE_TEST_SUITE_P(Cases, MassivePushTest,
                         ::testing::Values(MassivePush{"DrivenInto", 8.0f, 12.0f, 13.0f},
                                           MassivePush{"ReleasedInside", 1.5f, 0.0f, 1.5f},
                                           MassivePush{"ReleasedInsideWhileItCreeps", 2.0f, 2.0f, 3.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

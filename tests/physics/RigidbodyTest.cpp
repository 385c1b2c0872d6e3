/*
 * Checks how a rigid body turns forces, gravity and constraints into motion, and which colliders
 * make up its shape. Scenes are built fresh for each test or table row, advanced with Steps, and
 * compared with values worked out by hand. A step lasts 0.02 s, so Steps(50) is one second. Pusher
 * applies forces from inside FixedUpdate, while the other tests act on the body directly between
 * steps.
 */
#include "PhysicsFixture.h"

using namespace physicstest;

namespace {

// Applies one force in every FixedUpdate (or once, for the instant modes).
class Pusher : public Component {
public:
    Vector3 force;
    ForceMode mode = ForceMode::Force;
    bool once = false;
    int applied = 0;
    void FixedUpdate() override {
        // An instant mode adds its whole change in one call, so repeating it over 50 steps would
        // multiply the result by 50.
        if (once && applied > 0) return;
        GetComponent<Rigidbody>()->AddForce(force, mode);
        ++applied;
    }
};

}  // namespace

TEST(Rigidbody, ForceModesAfterOneSecond) {
    struct Case {
        ForceMode mode;
        bool once;
        // Force and Impulse are divided by the mass, 10 / 2 = 5; Acceleration and VelocityChange
        // ignore it and give 10.
        float expected;  // m/s after 1 s of 10 units on a 2 kg body
    };
    const Case cases[] = {
        {ForceMode::Force, false, 5},
        {ForceMode::Acceleration, false, 10},
        {ForceMode::Impulse, true, 5},
        {ForceMode::VelocityChange, true, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        PhysicsScene s;
        s.world->SetGravity({0, 0, 0});
        GameObject* box = PhysicsScene::Box("Box", {0, 0, 0}, {1, 1, 1}, 2);
        auto* p = box->AddComponent<Pusher>();
        p->force = {10, 0, 0};
        p->mode = c.mode;
        p->once = c.once;
        s.Steps(50);
        EXPECT_NEAR(box->GetComponent<Rigidbody>()->velocity().x, c.expected, 1e-3f);
    }
}

TEST(Rigidbody, KinematicFreezesAtOnceAndReleasesFromRest) {
    PhysicsScene s;
    GameObject* box = PhysicsScene::Box("Box", {0, 50, 0}, {1, 1, 1}, 1);
    auto* rb = box->GetComponent<Rigidbody>();
    rb->SetVelocity({3, 0, 0});
    rb->SetAngularVelocity({0, 2, 0});
    s.Steps(10);
    const Vector3 frozenAt = box->transform()->position();
    rb->SetIsKinematic(true);
    EXPECT_EQ(rb->velocity(), Vector3::zero());
    EXPECT_EQ(rb->angularVelocity(), Vector3::zero());
    s.Steps(20);
    EXPECT_EQ(box->transform()->position(), frozenAt);
    // Had this force been kept for later, 100 on a 1 kg body would add 2 m/s on x in the step
    // after release, which the last check would catch.
    rb->AddForce({100, 0, 0});  // ignored while kinematic
    rb->SetIsKinematic(false);
    EXPECT_EQ(rb->velocity(), Vector3::zero());
    s.Steps(1);
    // One step of gravity from rest gives about -0.196 m/s; a larger value would mean speed from
    // before the freeze had survived.
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-6f);
}

TEST(Rigidbody, FallsTeleportsAndKeepsItsVelocity) {
    PhysicsScene s;
    GameObject* box = PhysicsScene::Box("Box", {0, 20, 0}, {1, 1, 1}, 1);
    s.Steps(50);
    // Semi-implicit Euler over 50 steps of 0.02 s: 0.5 g t^2 (1 + dt/t).
    EXPECT_NEAR(box->transform()->position().y, 20.0f - 0.5f * 9.81f * 1.02f, 1e-3f);
    // Read before the teleport, so the last check can show that moving the transform leaves the
    // velocity alone.
    const float vy = box->GetComponent<Rigidbody>()->velocity().y;
    box->transform()->SetPosition({5, 30, 0});
    s.Steps(1);
    EXPECT_NEAR(box->transform()->position().x, 5.0f, 1e-5f);
    // Gravity changes the velocity before the position moves: from about -9.81 m/s the box drops
    // about 0.2 m in this step, to roughly 29.8.
    EXPECT_NEAR(box->transform()->position().y, 30.0f + (vy - 9.81f * 0.02f) * 0.02f, 1e-4f);
}

TEST(Rigidbody, ChildCollidersWithoutABodyFormItsShape) {
    PhysicsScene s;
    s.Ground();
    // Root body, shape one metre below it on a child; a grandchild with its own body stays separate.
    GameObject* root = GameObject::Create("Root");
    root->transform()->SetPosition({0, 5, 0});
    root->AddComponent<Rigidbody>()->SetMass(10);
    GameObject* foot = PhysicsScene::Box("Foot", {0, 4, 0}, {1, 1, 1}, 0, root);
    GameObject* loose = PhysicsScene::Box("Loose", {3, 6, 0}, {1, 1, 1}, 1, foot);
    s.Steps(150);
    // The foot's centre is 1 m below the root and its half height is 0.5 m, so the root stops at
    // 1.5.
    EXPECT_NEAR(root->transform()->position().y, 1.5f, 0.05f);  // resting on the foot's bottom face
    EXPECT_EQ(foot->GetComponent<BoxCollider>()->attachedRigidbody(), root->GetComponent<Rigidbody>());
    EXPECT_EQ(loose->GetComponent<BoxCollider>()->attachedRigidbody(), loose->GetComponent<Rigidbody>());
    EXPECT_NEAR(loose->transform()->position().y, 0.5f, 0.05f);
    // The root's centre of mass is the foot's centre (its only collider).
    EXPECT_NEAR(root->GetComponent<Rigidbody>()->centerOfMass().y, -1.0f, 1e-4f);

    // Removing the root's body makes the foot static geometry.
    root->GetComponent<Rigidbody>()->SetEnabled(false);
    EXPECT_EQ(foot->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    root->transform()->SetPosition({0, 10, 0});
    s.Steps(10);
    // With the body disabled nothing pulls the root down, so it stays where it was put.
    EXPECT_NEAR(root->transform()->position().y, 10.0f, 1e-5f);
}

TEST(Rigidbody, ForceOffTheCentreOfMassSpinsUnlessRotationIsFrozen) {
    struct Case {
        bool offCentre, frozen, spins;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << "off centre " << c.offCentre << ", frozen " << c.frozen);
        PhysicsScene s;
        s.world->SetGravity({0, 0, 0});
        GameObject* box = PhysicsScene::Box("Box", {0, 0, 0}, {1, 1, 1}, 1);
        auto* rb = box->GetComponent<Rigidbody>();
        // Moves the centre of mass away from the box's origin, so a force measured from the origin
        // instead would spin the box even in the first row.
        rb->SetCenterOfMass({0, -0.4f, 0});
        if (c.frozen) rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
        s.Steps(1);
        // An arm of 0.5 m up with an impulse of 10 along x gives an angular impulse of -5 about z.
        Vector3 at = rb->worldCenterOfMass() + (c.offCentre ? Vector3(0, 0.5f, 0) : Vector3::zero());
        rb->AddForceAtPosition({10, 0, 0}, at, ForceMode::Impulse);
        s.Steps(1);
        // The linear change is 10 / 1 kg in all three rows; where the force acts affects only the
        // spin.
        EXPECT_NEAR(rb->velocity().x, 10.0f, 1e-3f);
        if (c.spins)
            EXPECT_LT(rb->angularVelocity().z, -1.0f);  // pushed above the centre: spins about -Z
        else
            EXPECT_NEAR(rb->angularVelocity().magnitude(), 0.0f, 1e-4f);
    }
}

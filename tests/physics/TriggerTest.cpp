/*
 * Checks when trigger events are sent, to which objects, and for which pairs of colliders.
 * EventLog components record events as lines such as "Enter:Zone", naming the other side, and the
 * tests count lines by their beginning after a known number of steps. A pair that overlaps gets
 * one Enter, then a Stay in each step, that first step included, and an Exit when the sides move
 * apart. Disabling, deactivating or destroying a side ends the pair without an Exit. The later
 * tests cover bodies with several colliders and layer filtering.
 */
#include "PhysicsFixture.h"

#include "engine/core/Template.h"
#include "engine/physics/Physics.h"

using namespace physicstest;

namespace {

// A body resting on the ground inside a trigger, both sides logging.
struct Standing : PhysicsScene {
    GameObject* box;
    GameObject* zone;
    // Plain pointers to components owned by their objects: a test that destroys the box or the
    // zone must not read that side's log through them afterwards.
    EventLog* boxLog;
    EventLog* zoneLog;
    Standing() {
        Ground();
        // The zone spans y 0 to 4 and the crate y 0 to 1, so they overlap from the first step
        // without any movement.
        zone = Trigger("Zone", {0, 2, 0}, {6, 4, 6});
        box = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, 10);
        boxLog = box->AddComponent<EventLog>();
        zoneLog = zone->AddComponent<EventLog>();
    }
};

}  // namespace

TEST(Trigger, EnterOnceStayEveryStepIncludingTheFirstExitOnce) {
    Standing s;
    s.engine.RunFor(1.0);  // 60 frames of 1/60 s: 50 physics steps
    EXPECT_EQ(s.world->stats().steps, 50u);
    for (EventLog* log : {s.boxLog, s.zoneLog}) {
        EXPECT_EQ(log->Count("Enter:"), 1);
        EXPECT_EQ(log->Count("Stay:"), 50);
        EXPECT_EQ(log->Count("Exit:"), 0);
    }
    EXPECT_EQ(s.boxLog->lines.front(), "Enter:Zone");
    EXPECT_EQ(s.zoneLog->lines.front(), "Enter:Crate");

    // The zone reaches only to x 3, so at x 20 the crate is well outside.
    s.box->transform()->SetPosition({20, 0.5f, 0});  // teleported out
    s.Steps(5);
    for (EventLog* log : {s.boxLog, s.zoneLog}) {
        EXPECT_EQ(log->Count("Exit:"), 1);
        // Still 50: the step that reports the Exit adds no Stay.
        EXPECT_EQ(log->Count("Stay:"), 50);
    }
}

TEST(Trigger, NoExitWhenASideGoesAwayInside) {
    struct Case {
        const char* name;
        // Runs between two batches of steps, on a scene built for that row alone.
        std::function<void(Standing&)> act;
    };
    const std::vector<Case> cases = {
        {"deactivate the body's object", [](Standing& s) { s.box->SetActive(false); }},
        {"disable the body's collider",
         [](Standing& s) { s.box->GetComponent<BoxCollider>()->SetEnabled(false); }},
        {"destroy the body's object", [](Standing& s) { Destroy(s.box); }},
        {"deactivate the trigger", [](Standing& s) { s.zone->SetActive(false); }},
        {"destroy the trigger", [](Standing& s) { Destroy(s.zone); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Standing s;
        s.Steps(5);
        // A Ref tests false once its component is destroyed, which lets the loop below skip that
        // side; the scene's plain pointers could not tell.
        Ref<EventLog> boxLog(s.boxLog), zoneLog(s.zoneLog);
        c.act(s);
        s.Steps(10);
        for (const Ref<EventLog>& log : {boxLog, zoneLog}) {
            if (!log) continue;  // destroyed with its object
            EXPECT_EQ(log->Count("Exit:"), 0);
            // The 5 stays come from the steps before the action; the 10 steps after it add none.
            EXPECT_EQ(log->Count("Stay:"), 5);
        }
    }
}

TEST(Trigger, DestroyingOrDeactivatingFromTheEnterCallbackIsSafe) {
    for (bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroy" : "deactivate");
        Standing s;
        GameObject* box = s.box;
        // Runs while the step is still delivering events, so the pair loses one side between its
        // Enter and its Stay.
        s.zoneLog->onEnter = [box, destroy](Collider*) {
            if (destroy)
                Destroy(box);
            else
                box->SetActive(false);
        };
        s.Steps(10);
        EXPECT_EQ(s.zoneLog->Count("Enter:"), 1);
        EXPECT_EQ(s.zoneLog->Count("Exit:"), 0);
        // The callback ended the pair before its stay of that step.
        EXPECT_EQ(s.zoneLog->Count("Stay:"), 0);
    }
}

TEST(Trigger, ReenablingInsideEntersAgainAtTheNextStep) {
    Standing s;
    s.Steps(3);
    auto* collider = s.box->GetComponent<BoxCollider>();
    collider->SetEnabled(false);
    s.Steps(2);
    collider->SetEnabled(true);
    // Enabling the collider sends nothing by itself; the new Enter waits for the next step.
    EXPECT_EQ(s.boxLog->Count("Enter:"), 1);
    s.Steps(1);
    EXPECT_EQ(s.boxLog->Count("Enter:"), 2);
    EXPECT_EQ(s.zoneLog->Count("Enter:"), 2);
    EXPECT_EQ(s.boxLog->Count("Exit:"), 0);
    // Three stays before the collider was disabled, none in the two steps without it, and one in
    // the step that entered again.
    EXPECT_EQ(s.boxLog->Count("Stay:"), 4);
}

TEST(Trigger, TriggerPairsNeedABodyOnOneSide) {
    struct Case {
        const char* name;
        bool body;       // the moving side has a body
        bool kinematic;  // ... and it is kinematic
        // Two triggers are reported when at least one has a body, and a kinematic body is enough.
        bool reported;
    };
    const Case cases[] = {
        {"kinematic body's trigger in a static trigger", true, true, true},
        {"dynamic body's trigger in a static trigger", true, false, true},
        {"static trigger in a static trigger", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        s.Ground();
        GameObject* zone = PhysicsScene::Trigger("Zone", {0, 2, 0}, {6, 4, 6});
        GameObject* pickup = PhysicsScene::Trigger("Pickup", {0, 1, 0}, {1, 1, 1});
        if (c.body) {
            auto* rb = pickup->AddComponent<Rigidbody>();
            rb->SetIsKinematic(c.kinematic);
            // Keeps the dynamic pickup at y 1, so its row differs from the kinematic one only in
            // the kind of body.
            rb->SetUseGravity(false);
        }
        auto* log = zone->AddComponent<EventLog>();
        s.Steps(10);
        EXPECT_EQ(log->Count("Enter:Pickup"), c.reported ? 1 : 0);
        EXPECT_EQ(log->Count("Stay:Pickup"), c.reported ? 10 : 0);
    }
}

TEST(Trigger, DeliveredToTheColliderObjectAndToTheBodyObject) {
    PhysicsScene s;
    s.Ground();
    GameObject* zone = PhysicsScene::Trigger("Zone", {0, 2, 0}, {8, 4, 8});
    // A body on the root, its shape on a child, and a trigger sensor on another child.
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition({0, 0.6f, 0});
    car->AddComponent<Rigidbody>()->SetMass(1000);
    GameObject* shell = PhysicsScene::Box("Shell", {0, 0.6f, 0}, {2, 1, 4}, 0, car);
    // Spans y -0.2 to 0.8, so it dips into the ground, and z 2.5 to 3.5, clear of the shell but
    // still inside the zone.
    GameObject* sensor = PhysicsScene::Trigger("Sensor", {0, 0.3f, 3}, {1, 1, 1});
    // Parenting makes the sensor one of the car body's colliders, as the last check confirms.
    sensor->transform()->SetParent(car->transform());
    auto* carLog = car->AddComponent<EventLog>();
    auto* shellLog = shell->AddComponent<EventLog>();
    auto* sensorLog = sensor->AddComponent<EventLog>();
    auto* zoneLog = zone->AddComponent<EventLog>();
    s.Steps(5);

    EXPECT_EQ(shellLog->Count("Enter:Zone"), 1);
    EXPECT_EQ(sensorLog->Count("Enter:Zone"), 1);
    EXPECT_EQ(sensorLog->Count("Enter:Ground"), 1);  // a body's trigger also meets static solids
    EXPECT_EQ(carLog->Count("Enter:Zone"), 2);       // once for the shell, once for the sensor
    // Two pairs, shell and sensor, over 5 steps. The sensor is a trigger itself and so does not
    // merge with the solid shell.
    EXPECT_EQ(carLog->Count("Stay:Zone"), 10);
    EXPECT_EQ(zoneLog->Count("Enter:Shell"), 1);
    EXPECT_EQ(zoneLog->Count("Enter:Sensor"), 1);
    EXPECT_EQ(shellLog->Count("Enter:Sensor"), 0);  // parts of one body never pair
    EXPECT_EQ(sensor->GetComponent<BoxCollider>()->attachedRigidbody(), car->GetComponent<Rigidbody>());
}

// Dynamic and kinematic (a traffic car) alike; a volume holding the whole car
// and one reaching only its roof.
TEST(Trigger, ABodyOfSeveralCollidersIsOnePair) {
    for (bool kinematic : {false, true}) {
        SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
        PhysicsScene s;
        s.world->SetGravity({0, 0, 0});
        GameObject* zone = PhysicsScene::Trigger("Zone", {0, 0, 0}, {10, 10, 10});
        GameObject* roofZone = PhysicsScene::Trigger("RoofZone", {0, 6, 0}, {10, 10, 10});  // y 1 to 11
        GameObject* car = GameObject::Create("Car");
        car->AddComponent<Rigidbody>()->SetIsKinematic(kinematic);
        PhysicsScene::Box("Hull", {0, 0, 0}, {2, 1, 4}, 0, car);
        // Spans y 0.5 to 1.5 and so crosses the roof zone's lower face at y 1; the hull ends at
        // 0.5 and never reaches it.
        PhysicsScene::Box("Roof", {0, 1, 0}, {2, 1, 2}, 0, car);
        auto* carLog = car->AddComponent<EventLog>();
        auto* zoneLog = zone->AddComponent<EventLog>();
        auto* roofLog = roofZone->AddComponent<EventLog>();
        s.Steps(10);
        EXPECT_EQ(carLog->Count("Enter:Zone"), 1);
        EXPECT_EQ(carLog->Count("Stay:Zone"), 10);
        EXPECT_EQ(zoneLog->lines.front(), "Enter:Hull");  // reported with its first collider
        EXPECT_EQ(zoneLog->Count("Stay:"), 10);
        EXPECT_EQ(roofLog->lines.front(), "Enter:Roof");  // the one that reaches it
        EXPECT_EQ(roofLog->Count("Stay:Roof"), 10);
        // Losing one of its colliders inside does not end the pair.
        car->transform()->Find("Hull")->gameObject()->SetActive(false);
        s.Steps(5);
        EXPECT_EQ(zoneLog->Count("Enter:"), 1);
        // The pair goes on under the name of the remaining collider: the first 10 stays named
        // Hull, these 5 name Roof, and no second Enter is sent.
        EXPECT_EQ(zoneLog->Count("Stay:Roof"), 5);
        EXPECT_EQ(zoneLog->Count("Exit:"), 0);
    }
}

TEST(Trigger, FollowsItsMovingBody) {
    PhysicsScene s;
    s.world->SetGravity({0, 0, 0});
    GameObject* zone = PhysicsScene::Trigger("Zone", {10, 0, 0}, {2, 2, 2});
    GameObject* mover = GameObject::Create("Mover");
    auto* rb = mover->AddComponent<Rigidbody>();
    GameObject* sensor = PhysicsScene::Trigger("Sensor", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    sensor->transform()->SetParent(mover->transform());
    // The sensor is 0.5 m wide and the zone spans x 9 to 11, so they overlap while the sensor's
    // centre is between 8.75 and 11.25.
    rb->SetVelocity({10, 0, 0});  // reaches the zone after about 0.9 s and leaves it 0.2 s later
    auto* log = zone->AddComponent<EventLog>();
    s.Steps(150);
    EXPECT_EQ(log->Count("Enter:Sensor"), 1);
    EXPECT_EQ(log->Count("Exit:Sensor"), 1);
    // Overlap is sampled once per step, so 2.5 / 0.2 = 12.5 can come out a step or so either way.
    EXPECT_NEAR(log->Count("Stay:Sensor"), 12, 2);  // 2.5 m of overlap at 0.2 m per step
}

TEST(Trigger, LayerMatrixBlocksTriggersAndContacts) {
    for (bool ignore : {false, true}) {
        SCOPED_TRACE(ignore ? "layers 8 and 9 ignored" : "layers 8 and 9 collide");
        PhysicsScene s;
        GameObject* ground = s.Ground();
        ground->SetLayer(9);
        GameObject* zone = PhysicsScene::Trigger("Zone", {0, 2, 0}, {6, 4, 6});
        zone->SetLayer(9);
        GameObject* box = PhysicsScene::Box("Crate", {0, 2, 0}, {1, 1, 1}, 10);
        box->SetLayer(8);
        Physics::IgnoreLayerCollision(8, 9, ignore);
        // Asked with the layers swapped, because the setting holds for both orders.
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(9, 8), ignore);
        auto* log = box->AddComponent<EventLog>();
        // Two seconds are enough for both outcomes: the ground is 1.5 m below the crate, while
        // free fall covers almost 20 m.
        s.Steps(100);
        EXPECT_EQ(log->Count("Enter:Zone"), ignore ? 0 : 1);
        EXPECT_EQ(log->Count("Collision:Ground"), ignore ? 0 : 1);
        if (ignore)
            EXPECT_LT(box->transform()->position().y, -5.0f);  // fell through the ground
        else
            EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.05f);
    }
}

TEST(Trigger, LayerChangesApplyToPairsThatAlreadyExist) {
    for (bool byMatrix : {false, true}) {
        SCOPED_TRACE(byMatrix ? "matrix changed" : "layer changed");
        PhysicsScene s;
        s.Ground();
        GameObject* box = PhysicsScene::Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, 10);
        // Has no effect yet, since crate and ground are both on layer 0; it matters once the crate
        // moves to layer 5.
        Physics::IgnoreLayerCollision(0, 5, true);
        s.Steps(20);
        // Asserted because the fall checked below proves something only if the ground was holding
        // the crate before the change.
        ASSERT_NEAR(box->transform()->position().y, 0.5f, 0.05f);  // resting
        if (byMatrix)
            Physics::IgnoreLayerCollision(0, 0, true);
        else
            box->SetLayer(5);
        // The resting contact must be dropped, not just new pairs refused; one second of free fall
        // then takes the crate far below -1.
        s.Steps(50);
        EXPECT_LT(box->transform()->position().y, -1.0f);
    }
}

// Traffic signals and the two proximity helpers, run in real engine frames:
// the signal's phase table, its red-light volume and stop flag, the crossing
// log, and showing objects by distance or by the taxi's spot volume.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/traffic/Node.h"
#include "game/taxi/ActiveObject.h"
#include "game/taxi/ActivePathObject.h"
#include "game/taxi/SignalScript.h"

using namespace engine;

namespace {

constexpr double kDt = 1.0 / 60;

// A signal wired by hand, without a city. The engine is the first member, so it exists before the
// constructor body creates any object.
struct SignalRig {
    Engine engine;
    SignalScript* signal;
    GameObject* trigger;
    WayControl* stop;

    explicit SignalRig(float offset = 0) {
        GameObject* go = GameObject::Create("Signal");
        // Awake runs inside AddComponent, before the offset, lamps and trigger below are set, so
        // the script can only rely on them from its first frame onwards.
        signal = go->AddComponent<SignalScript>();
        signal->cycleOffset = offset;
        signal->Red = GameObject::Create("Red", go)->AddComponent<Light>();
        signal->Yellow = GameObject::Create("Yellow", go)->AddComponent<Light>();
        signal->Green = GameObject::Create("Green", go)->AddComponent<Light>();
        // A child object of its own, so switching the volume off leaves the script on the parent
        // running.
        trigger = GameObject::Create("SignalTrigger", go);
        trigger->SetTag("Traffic");
        signal->SignalTrigger = trigger;
        stop = GameObject::Create("StopNode")->AddComponent<WayControl>();
        signal->wayControls.push_back(stop);
    }
    // Red, yellow, green lamps as a string like "R--".
    std::string Lamps() const {
        // Each lamp has a fixed place in the string, so two lamps lit together would show up, for
        // example as "RY-".
        return std::string(signal->Red->enabled() ? "R" : "-") + (signal->Yellow->enabled() ? "Y" : "-") +
               (signal->Green->enabled() ? "G" : "-");
    }
    // Time only moves forward, so successive calls need rising times. The small margin absorbs
    // rounding in the summed steps: 0.1 s is six frames, and a sum a hair below it must not
    // trigger a seventh.
    void RunUntil(double t) {
        while (Time::time() < t - 1e-9) engine.Frame(kDt);
    }
};

}  // namespace

// One cycle is 10 s red, 1 s yellow and 10 s green, so it repeats every 21 s. The trigger volume
// and the stop flag differ only in yellow: the volume is already off while traffic is still held.
TEST(SignalScript, CyclesRedYellowGreenFromRed) {
    SignalRig rig;
    struct Row {
        double at;
        const char* lamps;
        bool trigger, stop;
    };
    // Two whole cycles, sampled mid-phase.
    const Row rows[] = {{0.1, "R--", true, true},    {9.8, "R--", true, true},    {10.5, "-Y-", false, true},
                        {11.2, "--G", false, false}, {20.8, "--G", false, false}, {21.2, "R--", true, true},
                        {30.8, "R--", true, true},   {31.5, "-Y-", false, true},  {32.2, "--G", false, false},
                        {41.8, "--G", false, false}, {42.2, "R--", true, true}};
    for (const Row& r : rows) {
        rig.RunUntil(r.at);
        SCOPED_TRACE(testing::Message() << "t=" << r.at);
        EXPECT_EQ(rig.Lamps(), r.lamps);
        EXPECT_EQ(rig.trigger->activeSelf(), r.trigger);
        EXPECT_EQ(rig.stop->stop, r.stop);
    }
}

TEST(SignalScript, RedVolumeIsOnTenSecondsThenOffElevenRepeating) {
    SignalRig rig;
    std::vector<double> edges;  // times the trigger changed state
    // The cycle opens on red, so the volume counts as on before the first change. The single frame
    // that follows lets the script start before sampling begins.
    bool last = true;
    rig.engine.Frame(kDt);
    // Just past three cycles of 21 s, so the changes fall at 10, 21, 31, 42, 52 and 63 s, six in
    // all.
    while (Time::time() < 64) {
        rig.engine.Frame(kDt);
        if (rig.trigger->activeSelf() != last) edges.push_back(Time::time()), last = !last;
    }
    ASSERT_EQ(edges.size(), 6u);
    for (size_t k = 0; k < edges.size(); ++k) {
        // Integer division picks the cycle; even edges switch off, odd ones switch on. Edge 3
        // gives 21 + 21 = 42, and edge 4 gives 42 + 10 = 52.
        double expected = (k / 2) * 21.0 + (k % 2 ? 21.0 : 10.0);
        // Allows about 0.04 s, since a change is only seen at a frame boundary.
        EXPECT_NEAR(edges[k], expected, 2.5 * kDt) << "edge " << k;
    }
}

TEST(SignalScript, CrossingApproachOffsetIsGreenWhileTheOtherIsRed) {
    // Starts 11 s into the cycle, where green begins. At 0.5 s the signal is at 11.5, green; at
    // 10.5 s it has wrapped to 0.5, red; at 20.5 s it is at 10.5, yellow.
    SignalRig rig(SignalScript::kRedSeconds + SignalScript::kYellowSeconds);
    rig.RunUntil(0.5);
    EXPECT_EQ(rig.Lamps(), "--G");
    EXPECT_FALSE(rig.stop->stop);
    rig.RunUntil(10.5);
    EXPECT_EQ(rig.Lamps(), "R--");
    rig.RunUntil(20.5);
    EXPECT_EQ(rig.Lamps(), "-Y-");
}

// The player counts whether the tag is on the collider's object or on the body above it, while a
// tagged vehicle takes the same path and must log nothing.
TEST(SignalScript, LogsCrossingOnlyForThePlayer) {
    struct Case {
        const char* tag;
        bool onBody;  // tag on the body's object, the collider on a child
        bool logs;
    };
    for (const Case& c :
         {Case{"Player", false, true}, Case{"Player", true, true}, Case{"Vehicle", false, false}}) {
        SCOPED_TRACE(testing::Message() << c.tag << (c.onBody ? " on body" : ""));
        SignalRig rig;
        // Added per case because each rig has a new engine; trigger contacts are reported by this
        // service.
        rig.engine.AddService(std::make_unique<PhysicsWorld>());
        auto* own = rig.signal->gameObject()->AddComponent<BoxCollider>();
        own->SetSize({4, 3, 10});
        own->SetIsTrigger(true);
        GameObject* car = GameObject::Create("Car");
        car->transform()->SetPosition({30, 1, 0});
        auto* body = car->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        // Puts the collider on a child or on the car itself, and the tags below go to the opposite
        // objects accordingly, so exactly one place carries the tag under test.
        GameObject* shape = c.onBody ? GameObject::Create("Shape", car) : car;
        shape->AddComponent<BoxCollider>()->SetSize({1.8f, 1.5f, 4});
        car->SetTag(c.onBody ? c.tag : "Untagged");
        shape->SetTag(c.onBody ? "Untagged" : c.tag);
        // Captured messages are not tied to the rig, so a crossing logged by an earlier case would
        // otherwise satisfy this one.
        Debug::ClearCaptured();
        rig.engine.RunFor(0.2);
        // The car is 30 m away here, which proves that the later message comes from entering the
        // volume and not from starting up.
        EXPECT_FALSE(Debug::Contains("Crosses Signal"));
        car->transform()->SetPosition({0, 1, 0});
        rig.engine.RunFor(0.2);
        EXPECT_EQ(Debug::Contains("Crosses Signal"), c.logs);
    }
}

TEST(ActivePathObject, ShowsPathOnlyWhileTheSpotVolumeIsInside) {
    Engine engine;
    engine.AddService(std::make_unique<PhysicsWorld>());
    GameObject* section = GameObject::Create("Section");
    auto* box = section->AddComponent<BoxCollider>();
    box->SetSize({10, 3, 20});
    box->SetIsTrigger(true);
    auto* active = section->AddComponent<ActivePathObject>();
    active->Path = GameObject::Create("Path", section);
    GameObject* other = GameObject::Create("Traffic");
    // Sits inside the section from the start without the PickController tag, so the path staying
    // hidden shows that the component filters by tag and not by mere contact.
    other->transform()->SetPosition({0, 1, 0});
    other->AddComponent<Rigidbody>()->SetIsKinematic(true);
    other->AddComponent<BoxCollider>();
    GameObject* spot = GameObject::Create("Spot");
    spot->SetTag("PickController");
    spot->transform()->SetPosition({50, 1, 0});
    spot->AddComponent<Rigidbody>()->SetIsKinematic(true);
    spot->AddComponent<BoxCollider>()->SetIsTrigger(true);
    engine.RunFor(0.2);
    EXPECT_FALSE(active->Path->activeSelf()) << "hidden at start, and other colliders do not show it";
    spot->transform()->SetPosition({0, 1, 0});
    engine.RunFor(0.2);
    EXPECT_TRUE(active->Path->activeSelf());
    spot->transform()->SetPosition({50, 1, 0});
    engine.RunFor(0.2);
    EXPECT_FALSE(active->Path->activeSelf());
}

TEST(ActiveObject, ShowsSecondChildNearTheCamera) {
    Engine engine;
    GameObject* holder = GameObject::Create("Holder");
    GameObject::Create("First", holder);
    GameObject* second = GameObject::Create("Second", holder);
    holder->AddComponent<ActiveObject>();
    GameObject* cam = GameObject::Create("Cam");
    // Cam and Distance are static and outlast any one engine, so the test sets both itself instead
    // of relying on what ran before.
    ActiveObject::Cam = nullptr;
    ActiveObject::Distance = 150;
    engine.Frame(kDt);
    EXPECT_TRUE(second->activeSelf()) << "left alone without a camera";
    ActiveObject::Cam = cam;
    struct Row {
        float distance;
        bool shown;
    };
    // The holder stays at the origin, so the camera's x is the distance. The limit is exclusive:
    // 149 shows, 150 does not. Neighbouring rows differ, so each one forces a change.
    for (const Row& r : {Row{151, false}, Row{149, true}, Row{150, false}, Row{10, true}}) {
        cam->transform()->SetPosition({r.distance, 0, 0});
        engine.Frame(kDt);
        EXPECT_EQ(second->activeSelf(), r.shown) << r.distance;
    }
    // Otherwise the static would keep referring to a camera object that belongs to this test's
    // engine.
    ActiveObject::Cam = nullptr;
}

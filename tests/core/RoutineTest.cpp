#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

constexpr double kDt = 1.0 / 60.0;

class Host : public Component {
public:
    std::vector<std::string> events;
    int fixedSteps = 0;
    int calls = 0;
    void FixedUpdate() override { ++fixedSteps; }
    void Tick() { ++calls; }

    Routine Wait(float s) {
        events.push_back("begin");
        co_await WaitForSeconds{s};
        events.push_back("end");
    }
    Routine WaitReal(float s) {
        co_await WaitForSecondsRealtime{s};
        events.push_back("real");
    }
    Routine Frames() {
        events.push_back("f0");
        co_await NextFrame{};
        events.push_back("f1");
    }
    RoutineOf<int> Child() {
        co_await NextFrame{};
        co_return 42;
    }
    Routine Parent() {
        int v = co_await Child();
        events.push_back("child=" + std::to_string(v));
    }
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("inside routine");
    }
    Routine Forever() {
        for (;;) {
            co_await NextFrame{};
            events.push_back("tick");
        }
    }
};

Host* MakeHost() { return GameObject::Create("host")->AddComponent<Host>(); }

}  // namespace

TEST(Routines, RunSynchronouslyToTheFirstWait) {
    Engine engine;
    Host* h = MakeHost();
    h->StartRoutine(h->Frames());
    EXPECT_EQ(h->events, (std::vector<std::string>{"f0"}));
    engine.Frame(kDt);
    EXPECT_EQ(h->events.back(), "f1");
}

TEST(Routines, TimeTableAtScales) {
    // For each time scale: when (in real seconds) a scaled wait, a real-time wait,
    // a delayed call and a delayed destroy of 1 s complete, and how far the game
    // clock and the physics steps advance over 3 real seconds. -1 = never.
    struct Case {
        float scale;
        double scaledDone;
        int fixedSteps;
    };
    for (Case c : {Case{1.0f, 1.0, 150}, Case{0.4f, 2.5, 60}, Case{0.0f, -1.0, 0}}) {
        SCOPED_TRACE(c.scale);
        Engine engine;
        Host* h = MakeHost();
        GameObject* doomed = GameObject::Create("doomed");
        Ref<GameObject> doomedRef(doomed);
        engine.Frame(kDt);  // Start
        Time::SetTimeScale(c.scale);
        h->fixedSteps = 0;
        double t0 = Time::time();
        h->StartRoutine(h->Wait(1.0f));
        h->StartRoutine(h->WaitReal(1.0f));
        h->Invoke(&Host::Tick, 1.0f);
        Destroy(doomed, 1.0f);
        double scaledAt = -1, realAt = -1, callAt = -1, destroyAt = -1;
        for (int i = 1; i <= 180; ++i) {
            engine.Frame(kDt);
            double now = i * kDt;
            auto has = [&](const char* e) {
                return std::find(h->events.begin(), h->events.end(), e) != h->events.end();
            };
            if (scaledAt < 0 && has("end")) scaledAt = now;
            if (realAt < 0 && has("real")) realAt = now;
            if (callAt < 0 && h->calls > 0) callAt = now;
            if (destroyAt < 0 && !doomedRef) destroyAt = now;
        }
        EXPECT_NEAR(realAt, 1.0, 1.5 * kDt);
        if (c.scaledDone < 0) {
            EXPECT_LT(scaledAt, 0);
            EXPECT_LT(callAt, 0);
            EXPECT_LT(destroyAt, 0);
        } else {
            EXPECT_NEAR(scaledAt, c.scaledDone, 2.5 * kDt);
            EXPECT_NEAR(callAt, c.scaledDone, 2.5 * kDt);
            EXPECT_NEAR(destroyAt, c.scaledDone, 2.5 * kDt);
        }
        EXPECT_NEAR(h->fixedSteps, c.fixedSteps, 1);
        EXPECT_NEAR(Time::time() - t0, 3.0 * c.scale, 1e-3);
    }
}

TEST(Routines, WaitIsFrameQuantised) {
    // A 0.01 s wait at 60 fps resumes on the very next frame.
    Engine engine;
    Host* h = MakeHost();
    engine.Frame(kDt);
    h->StartRoutine(h->Wait(0.01f));
    engine.Frame(kDt);
    EXPECT_EQ(h->events.back(), "end");
}

TEST(Routines, StopRules) {
    // What ends a routine and what ends a delayed call.
    Engine engine;
    Host* h = MakeHost();
    engine.Frame(kDt);

    // Disabling the component: both continue.
    h->StartRoutine(h->Forever());
    h->InvokeRepeating(&Host::Tick, 0.0f, 0.1f);
    h->SetEnabled(false);
    engine.RunFor(0.5);
    size_t ticks = std::count(h->events.begin(), h->events.end(), "tick");
    EXPECT_GT(ticks, 20u);
    EXPECT_GE(h->calls, 4);

    // Deactivating the object: the routine ends for good, the delayed call keeps firing.
    h->SetEnabled(true);
    h->gameObject()->SetActive(false);
    int callsBefore = h->calls;
    engine.RunFor(0.5);
    h->gameObject()->SetActive(true);
    engine.RunFor(0.5);
    EXPECT_EQ(std::count(h->events.begin(), h->events.end(), "tick"), static_cast<long>(ticks) + 0)
        << "no resume after reactivation";
    EXPECT_GE(h->calls, callsBefore + 8);

    // CancelInvoke ends the delayed call.
    h->CancelInvoke(&Host::Tick);
    int c = h->calls;
    engine.RunFor(0.5);
    EXPECT_EQ(h->calls, c);
    EXPECT_FALSE(h->IsInvoking(&Host::Tick));

    // Destroying the owner ends both.
    h->StartRoutine(h->Forever());
    h->Invoke(&Host::Tick, 0.2f);
    Ref<Host> ref(h);
    Destroy(h->gameObject());
    engine.RunFor(0.5);
    EXPECT_FALSE(ref);
}

TEST(Routines, DeactivatingInsideItsOwnStepIsSafe) {
    class SelfStop : public Component {
    public:
        int steps = 0;
        Routine Run() {
            for (;;) {
                co_await NextFrame{};
                if (++steps == 3) gameObject()->SetActive(false);
            }
        }
    };
    Engine engine;
    auto* s = GameObject::Create("s")->AddComponent<SelfStop>();
    s->StartRoutine(s->Run());
    engine.RunFrames(10);
    EXPECT_EQ(s->steps, 3);
}

TEST(Routines, StartingOnInactiveObjectIsRefused) {
    Engine engine;
    Host* h = MakeHost();
    h->gameObject()->SetActive(false);
    EXPECT_EQ(h->StartRoutine(h->Frames()), 0u);
    EXPECT_TRUE(h->events.empty());
}

TEST(Routines, NestedRoutineReturnsItsValueAndErrorsEndOnlyThatRoutine) {
    Engine engine;
    Host* h = MakeHost();
    h->StartRoutine(h->Parent());
    h->StartRoutine(h->Throws());
    h->StartRoutine(h->Frames());
    engine.RunFrames(3);
    EXPECT_NE(std::find(h->events.begin(), h->events.end(), "child=42"), h->events.end());
    EXPECT_NE(std::find(h->events.begin(), h->events.end(), "f1"), h->events.end());
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST(Routines, DelayedCallsOnADeactivatedObjectStillFire) {
    // An object hides itself and comes back through a delayed call on itself.
    class Blink : public Component {
    public:
        void Hide() {
            gameObject()->SetActive(false);
            Invoke(&Blink::Show, 2.0f);
        }
        void Show() { gameObject()->SetActive(true); }
    };
    Engine engine;
    auto* b = GameObject::Create("b")->AddComponent<Blink>();
    b->Hide();
    engine.RunFor(1.9);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    engine.RunFor(0.2);
    EXPECT_TRUE(b->gameObject()->activeSelf());
}

TEST(Routines, DelayedDestroyUsesScaledTime) {
    Engine engine;
    GameObject* go = GameObject::Create("fx");
    Ref<GameObject> ref(go);
    Destroy(go, 1.0f);
    Time::SetTimeScale(0.0f);
    engine.RunFor(2.0);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(1.0f);
    engine.RunFor(1.05);
    EXPECT_FALSE(ref);
}

TEST(Routines, DueCallsRunEarliestFirstOnceAFrameAndACancelInTheBatchHolds) {
    // Calls due in the same frame run by due time, equal times in scheduling
    // order; a call cancelled by an earlier one of the batch does not run; a
    // repeating call with a period under a frame still runs once a frame; and a
    // call scheduled from inside the batch waits for the next frame.
    class Calls : public Component {
    public:
        std::vector<std::string> out;
        void Late() { out.push_back("late"); }
        void First() { out.push_back("first"); }
        void Second() {
            out.push_back("second");
            CancelInvoke(&Calls::Doomed);
            Invoke(&Calls::Next, 0.0f);
        }
        void Doomed() { out.push_back("doomed"); }
        void Often() { out.push_back("often"); }
        void Next() { out.push_back("next"); }
    };
    Engine engine;
    auto* c = GameObject::Create("calls")->AddComponent<Calls>();
    c->Invoke(&Calls::Late, 0.010f);
    c->Invoke(&Calls::First, 0.005f);
    c->Invoke(&Calls::Second, 0.005f);
    c->Invoke(&Calls::Doomed, 0.012f);
    c->InvokeRepeating(&Calls::Often, 0.0f, 0.001f);
    engine.RunFrames(1, kDt);
    EXPECT_EQ(c->out, (std::vector<std::string>{"often", "first", "second", "late"}));
    c->out.clear();
    engine.RunFrames(1, kDt);
    EXPECT_EQ(c->out, (std::vector<std::string>{"often", "next"}));  // "often" fell due first, at 0.001 s
    EXPECT_TRUE(c->IsInvoking(&Calls::Often));
    EXPECT_FALSE(c->IsInvoking(&Calls::Doomed));
}

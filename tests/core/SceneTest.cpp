/*
 * Drives the scene manager through immediate, queued and asynchronous loads, and checks which
 * scenes remain and which component hooks ran. Each test builds its own Engine, and most register
 * the same three scene builders, load one, then step frames by hand. Recorder components write
 * their hooks to one static log that outlives each Engine, so tests clear it just before the
 * stretch they compare. A Recorder takes its id while being constructed, so the id must be set
 * before the component is added.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

using namespace engine;
using enginetest::Log;
using enginetest::Recorder;

namespace {

constexpr double kDt = 1.0 / 60.0;

// The id doubles as the object's name, so a test can look the object up by the same word it
// searches for in the log.
void Simple(Scene&, const char* id) {
    enginetest::NextId() = id;
    GameObject::Create(id)->AddComponent<Recorder>();
}

// Disabling in one component reads another one of the same scene: it must still be alive.
bool g_pairSawOther = false;
class Pair : public Component {
public:
    Ref<Recorder> other;
    // True only if the other component still exists and has already been disabled. Tearing objects
    // down one at a time would fail one of the two conditions.
    void OnDestroy() override { g_pairSawOther = other && !other->isActiveAndEnabled(); }
};

// Scenes can be requested by name or by build index; the builder lambda fills the scene when it is
// loaded.
void Register(Engine& e) {
    e.scenes().Register("Splash", 0, [](Scene& s) { Simple(s, "splash"); });
    e.scenes().Register("City", 1, [](Scene& s) { Simple(s, "city"); });
    e.scenes().Register("Play", 2, [](Scene& s) { Simple(s, "play"); });
}

std::vector<std::string> Names(Engine& e) {
    std::vector<std::string> out;
    for (Scene* s : e.scenes().LoadedScenes()) out.push_back(s->name());
    return out;
}

}  // namespace

TEST(Scenes, AdditiveLoadHoldsActivationAtNinetyPercent) {
    Engine engine;
    Register(engine);
    engine.scenes().LoadSceneNow("City");
    Log().clear();
    auto op = engine.scenes().LoadSceneAsync("Play", LoadSceneMode::Additive);
    // Must be set before the first frame, or the load could finish during the loop.
    op->allowSceneActivation = false;
    for (int i = 0; i < 10; ++i) engine.Frame(kDt);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    // Searching backwards from position 0 can only match at the start, so this is a prefix test on
    // the id.
    for (auto& e : Log())
        EXPECT_EQ(e.rfind("play:", 0), std::string::npos) << "nothing of the held scene wakes";
    EXPECT_EQ(Names(engine), (std::vector<std::string>{"City"}));
    op->allowSceneActivation = true;
    engine.Frame(kDt);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(Names(engine), (std::vector<std::string>{"City", "Play"}));
    // An additive load does not take over as the active scene.
    EXPECT_EQ(engine.scenes().GetActiveScene()->name(), "City");
}

TEST(Scenes, SingleLoadUnloadsAllButThePersistentScene) {
    Engine engine;
    Register(engine);
    engine.scenes().LoadSceneNow("Splash");
    GameObject* keeper = GameObject::Create("keeper");
    GameObject* child = GameObject::Create("keeperChild", keeper);
    SurviveSceneLoads(child);  // a child asking for it moves its root
    Ref<GameObject> splashObj(GameObject::Find("splash"));
    // Without this check the later expectation that the handle is empty would pass even if the
    // object had never been found.
    ASSERT_TRUE(splashObj);
    engine.scenes().LoadScene("City");
    // LoadScene only queues the switch; this frame carries it out.
    engine.Frame(kDt);
    EXPECT_FALSE(splashObj);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_EQ(Names(engine), (std::vector<std::string>{"City", "Persistent"}));
}

TEST(Scenes, UnloadDisablesEverythingBeforeDestroying) {
    Engine engine;
    engine.scenes().Register("A", 0, [](Scene&) {
        auto* pair = GameObject::Create("pair")->AddComponent<Pair>();
        // Set between the two creations because the Recorder on the next line reads it.
        enginetest::NextId() = "rec";
        pair->other = GameObject::Create("rec")->AddComponent<Recorder>();
    });
    engine.scenes().Register("B", 1, [](Scene&) {});
    engine.scenes().LoadSceneNow("A");
    // Lets Start run now, so that it is cleared from the log and stays out of the exact sequence
    // below.
    engine.Frame(kDt);
    Log().clear();
    engine.scenes().LoadScene("B");
    engine.Frame(kDt);
    // The load step comes after this frame's Update.
    EXPECT_EQ(Log(), (std::vector<std::string>{"rec:Update", "rec:OnDisable", "rec:OnDestroy"}));
    EXPECT_TRUE(g_pairSawOther) << "objects stay readable until every callback of the unload ran";
}

TEST(Scenes, AComponentUnloadedBeforeItsFirstFrameNeverStarts) {
    // Enabled outside a frame, its scene replaced at once: the start pass must not
    // reach it (it is freed with its scene).
    Engine engine;
    Register(engine);
    engine.scenes().LoadSceneNow("Splash");
    engine.Frame(kDt);
    enginetest::NextId() = "early";
    GameObject::Create("early")->AddComponent<Recorder>();
    Log().clear();
    engine.scenes().LoadSceneNow("City");
    engine.Frame(kDt);
    EXPECT_EQ(enginetest::Count("early:Start"), 0);
    EXPECT_EQ(enginetest::Count("early:OnDestroy"), 1);
    // Shows that the start pass did run in this frame, so the zero count for "early" means
    // something.
    EXPECT_EQ(enginetest::Count("city:Start"), 1);
}

TEST(Scenes, UnknownNamesLogAndKeepTheCurrentScenes) {
    Engine engine;
    Register(engine);
    engine.scenes().LoadSceneNow("City");
    Debug::ClearCaptured();
    engine.scenes().LoadScene("Nowhere");
    // Only indices 0 to 2 are registered.
    engine.scenes().LoadScene(42);
    // A failed request still returns an operation, which ends up both done and failed, so code
    // polling isDone() does not wait forever.
    auto op = engine.scenes().LoadSceneAsync("Nowhere");
    engine.Frame(kDt);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(Debug::Contains("'Nowhere'"));
    EXPECT_TRUE(Debug::Contains("build index 42"));
    EXPECT_EQ(Names(engine), (std::vector<std::string>{"City"}));
}

TEST(Scenes, StaticHandleToUnloadedObjectReadsNullAndThrowsOnUse) {
    // Being static, the handle outlives the scene it points into, so it has to notice by itself
    // that its target is gone.
    static Ref<Recorder> published;  // as a singleton "instance" would be
    Engine engine;
    Register(engine);
    engine.scenes().LoadSceneNow("City");
    published = GameObject::Find("city")->GetComponent<Recorder>();
    engine.scenes().LoadScene("Play");
    engine.Frame(kDt);
    EXPECT_FALSE(published);
    std::string text;
    try {
        (void)published->id;
    } catch (const std::exception& e) {
        text = e.what();
    }
    // If nothing was thrown the text is still empty and this fails too; the message has to name
    // the component type.
    EXPECT_NE(text.find("Recorder"), std::string::npos);
}

TEST(Scenes, AsyncSingleLoadReplacesScenes) {
    Engine engine;
    Register(engine);
    engine.scenes().LoadSceneNow("Splash");
    auto op = engine.scenes().LoadSceneAsync(1);
    int frames = 0;
    // The frame limit turns a load that never completes into a failed check instead of a hang.
    while (!op->isDone() && frames < 10) {
        engine.Frame(kDt);
        ++frames;
    }
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(Names(engine), (std::vector<std::string>{"City"}));
}

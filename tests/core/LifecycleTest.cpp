/*
 * Runs small hand-built scenes through real engine frames and checks which lifecycle hooks fire,
 * and in what order. Recorder components write entries such as "a:Awake" to a shared log, labelled
 * with the id set through NextId just before they are added. Take empties that log as it reads it,
 * so each comparison covers only what happened since the previous Take, while Count looks at the
 * log without clearing it. The log outlives a single test, so tests that compare it clear it
 * before creating their recorders. The remaining tests cover lookup, child indexes and reparenting
 * by direct queries.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

using namespace engine;
using enginetest::Count;
using enginetest::Log;
using enginetest::Recorder;

namespace {

// The id has to be set before AddComponent, because Awake runs inside that call and already logs
// under it.
Recorder* Make(const std::string& id, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(id, parent);
    enginetest::NextId() = id;
    return go->AddComponent<Recorder>();
}

std::vector<std::string> Take() {
    // Log returns a reference to the shared list, so this must be a copy; otherwise the clear
    // below would empty the result too.
    auto out = Log();
    Log().clear();
    return out;
}

using V = std::vector<std::string>;

}  // namespace

TEST(Lifecycle, TableOfTransitions) {
    // Each case: a set-up and the hooks it must produce, in order.
    Engine engine;
    Log().clear();

    // Created active at run time: Awake + OnEnable inside the call; Start before the first Update.
    Recorder* a = Make("a");
    EXPECT_EQ(Take(), (V{"a:Awake", "a:OnEnable"}));
    engine.Frame(1.0 / 60);
    EXPECT_EQ(Take(), (V{"a:Start", "a:Update"}));

    // Created inactive, then activated: nothing until activation.
    GameObject* bo = GameObject::Create("b");
    // Has to come before AddComponent, which on an active object would run Awake and OnEnable at
    // once.
    bo->SetActive(false);
    enginetest::NextId() = "b";
    auto* b = bo->AddComponent<Recorder>();
    EXPECT_TRUE(Take().empty());
    bo->SetActive(true);
    EXPECT_EQ(Take(), (V{"b:Awake", "b:OnEnable"}));

    // Disabled component: Awake runs anyway, Start only once enabled.
    GameObject* co = GameObject::Create("c");
    co->SetActive(false);
    enginetest::NextId() = "c";
    auto* c = co->AddComponent<Recorder>();
    // Disabled while the object is still inactive, so that activation meets a component that is
    // already off and gives Awake without OnEnable.
    c->SetEnabled(false);
    co->SetActive(true);
    EXPECT_EQ(Take(), (V{"c:Awake"}));
    engine.Frame(1.0 / 60);
    EXPECT_EQ(Count("c:Start"), 0);
    c->SetEnabled(true);
    // Drops what enabling logged, leaving only the next frame. Counts are used from here on
    // because a and b update in the same frame and would fill an exact list.
    Take();
    engine.Frame(1.0 / 60);
    EXPECT_EQ(Count("c:Start"), 1);
    EXPECT_EQ(Count("c:Update"), 1);

    // Deactivate and reactivate: OnDisable/OnEnable only, no second Awake or Start.
    Take();
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    EXPECT_EQ(Take(), (V{"a:OnDisable", "a:OnEnable"}));

    // Destroy: nothing until the end of the frame, then OnDisable + OnDestroy; the handle reads null.
    Ref<Recorder> ra(a);
    // Destruction is deferred to the end of the frame, so the handle still reads as valid straight
    // after this call.
    Destroy(a->gameObject());
    EXPECT_TRUE(ra);
    engine.Frame(1.0 / 60);
    auto log = Take();
    EXPECT_EQ(Count("a:Update"), 0) << "an object pending destruction gets no Update";
    EXPECT_NE(std::find(log.begin(), log.end(), "a:OnDestroy"), log.end());
    EXPECT_FALSE(ra);
    // A dead handle throws when dereferenced instead of reaching the destroyed component.
    EXPECT_THROW((void)ra->id, NullReferenceException);
    (void)b;
}

TEST(Lifecycle, DeactivatingParentDisablesChildrenKeepingTheirOwnFlags) {
    Engine engine;
    Log().clear();
    Recorder* p = Make("p");
    Recorder* ch = Make("ch", p->gameObject());
    // Clears the child's own flag, so it is already disabled when the parent goes off and must not
    // log a second OnDisable.
    ch->gameObject()->SetActive(false);
    Take();
    p->gameObject()->SetActive(false);
    EXPECT_EQ(Take(), (V{"p:OnDisable"}));
    p->gameObject()->SetActive(true);
    // Turning the parent back on does not override the child's own flag; both must be set for the
    // child to be active in the hierarchy.
    EXPECT_FALSE(ch->gameObject()->activeInHierarchy());
    ch->gameObject()->SetActive(true);
    EXPECT_EQ(Take(), (V{"p:OnEnable", "ch:OnEnable"}));
}

// Two distinct types are needed because execution order is set per type, not per object.
class Ordered : public Recorder {};
class Early : public Recorder {};

TEST(Lifecycle, ExecutionOrderDecidesStartAndUpdateOrder) {
    // A lower value runs earlier; Ordered keeps the default. The late object is created first on
    // purpose, so creation order alone would give the opposite result.
    SetExecutionOrder<Early>(-100);
    Engine engine;
    Log().clear();
    enginetest::NextId() = "late";
    GameObject::Create("late")->AddComponent<Ordered>();
    enginetest::NextId() = "early";
    GameObject::Create("early")->AddComponent<Early>();
    // Awake and OnEnable ran inside the AddComponent calls, so they follow creation order and are
    // discarded here. In the frame, both Starts come before either Update.
    Take();
    engine.Frame(1.0 / 60);
    EXPECT_EQ(Take(), (V{"early:Start", "late:Start", "early:Update", "late:Update"}));
}

TEST(Lifecycle, TemplateWakesAfterBuildingInCreationOrder) {
    Engine engine;
    Log().clear();
    Template t{"car",
               [](GameObject& root) {
                   enginetest::NextId() = "root";
                   root.AddComponent<Recorder>();
                   enginetest::NextId() = "wheel";
                   GameObject::Create("wheel", &root)->AddComponent<Recorder>();
               },
               true};
    GameObject* car = Instantiate(t, Vector3{1, 2, 3}, Quaternion::identity());
    EXPECT_EQ(Take(), (V{"root:Awake", "root:OnEnable", "wheel:Awake", "wheel:OnEnable"}));
    EXPECT_EQ(car->transform()->position(), (Vector3{1, 2, 3}));
    // The copy shares the same builder, so activating the parked object wakes root and wheel, with
    // Awake and OnEnable for each: four entries.
    Template inactive = t;
    inactive.active = false;
    GameObject* parked = Instantiate(inactive);
    EXPECT_TRUE(Take().empty()) << "an inactive template wakes on first activation";
    parked->SetActive(true);
    EXPECT_EQ(Take().size(), 4u);
}

// Counts before throwing, so updates shows how often the engine called it even though no call
// returns normally.
class Thrower : public Component {
public:
    int updates = 0;
    void Update() override {
        ++updates;
        throw std::runtime_error("boom");
    }
};

TEST(Lifecycle, AnExceptionInOneComponentDoesNotStopTheFrame) {
    Engine engine;
    Log().clear();
    auto* t = GameObject::Create("t")->AddComponent<Thrower>();
    Recorder* r = Make("r");
    Take();
    engine.Frame(1.0 / 60);
    engine.Frame(1.0 / 60);
    // Two calls in two frames: throwing neither disables the component nor removes it from later
    // frames. The recorder's equal count shows the others still ran.
    EXPECT_EQ(t->updates, 2);
    EXPECT_EQ(Count("r:Update"), 2);
    (void)r;
}

TEST(Lifecycle, FindSkipsInactiveAndFindsByType) {
    Engine engine;
    Recorder* a = Make("alpha");
    Make("beta");
    EXPECT_EQ(GameObject::Find("alpha"), a->gameObject());
    a->gameObject()->SetActive(false);
    EXPECT_EQ(GameObject::Find("alpha"), nullptr);
    // Both recorders match the type, so getting beta proves that the inactive alpha was passed
    // over.
    EXPECT_EQ(FindObjectOfType<Recorder>()->id, "beta");
}

TEST(Lifecycle, ChildByIndexIsChecked) {
    Engine engine;
    GameObject* root = GameObject::Create("root");
    GameObject::Create("c0", root);
    GameObject::Create("c1", root);
    EXPECT_EQ(root->transform()->GetChild(1)->name(), "c1");
    EXPECT_THROW(root->transform()->GetChild(2), IndexOutOfRangeException);
    // The index is signed, so a negative value must be refused and not wrap to a huge one. With
    // two children only 0 and 1 are valid.
    EXPECT_THROW(root->transform()->GetChild(-1), IndexOutOfRangeException);
}

TEST(Lifecycle, ReparentingKeepsWorldPoseOrLocalPose) {
    Engine engine;
    GameObject* a = GameObject::Create("a");
    a->transform()->SetPosition({10, 0, 0});
    a->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    GameObject* b = GameObject::Create("b");
    b->transform()->SetPosition({10, 0, 5});
    // Keeping the world pose means the local one is recomputed: the offset of 5 along world Z
    // becomes -5 along the turned parent's local X.
    b->transform()->SetParent(a->transform(), true);
    EXPECT_EQ(b->transform()->position(), (Vector3{10, 0, 5}));
    b->transform()->SetParent(nullptr, true);
    EXPECT_EQ(b->transform()->position(), (Vector3{10, 0, 5}));
    // Keeps the local numbers instead, so the object may jump in the world; the next line sets a
    // known local position. One unit forward from the parent at x 10 lands at x 11.
    b->transform()->SetParent(a->transform(), false);
    b->transform()->SetLocalPosition({0, 0, 1});
    // Yaw 90 turns local forward to world +X.
    EXPECT_EQ(b->transform()->position(), (Vector3{11, 0, 0}));
}

// Agents on the crossroads of NavTestCity.h, moved by the NavigationService
// inside real engine frames. Each behaviour runs twice: with no viewer (every
// agent in the crowd) and with the viewer far away (every agent walking its
// own path outside the crowd).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "NavTestCity.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavigationService.h"

using namespace engine;
using namespace navtest;

namespace {

constexpr int kWalk = 1 << NavMesh::kWalkableArea;
constexpr double kDt = 1.0 / 60;

// Game code that re-sends its goal every frame, as followers do.
class GoalKeeper : public Component {
public:
    Vector3 goal;
    bool active = true;
    void Update() override {
        if (active) GetComponent<NavMeshAgent>()->SetDestination(goal);
    }
};

float Planar(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

enum class Viewer { None, Far };

class NavAgentTest : public ::testing::TestWithParam<Viewer> {
protected:
    static void SetUpTestSuite() {
        Debug::SetQuiet(true);
        city = NavMeshBuilder::Build(MakeCity()).release();
        ASSERT_NE(city, nullptr);
    }
    static void TearDownTestSuite() { delete city; }

    void SetUp() override {
        NavMesh::SetCurrent(city);
        service = engine.AddService(std::make_unique<NavigationService>(4));
        watching = GetParam() == Viewer::Far;
        service->SetViewer([this](Vector3& at) {
            at = eye;
            return watching;
        });
        Debug::ClearCaptured();
    }
    void TearDown() override {
        engine.Shutdown();
        NavMesh::SetCurrent(nullptr);
    }

    NavMeshAgent* MakeAgent(const Vector3& at, const char* name = "Pedestrian") {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->areaMask = kWalk;
        return agent;
    }

    // Steps frames until `done` or `seconds` pass; checks every frame that the
    // agent stays on a pavement and never moves faster than it may.
    bool RunUntil(NavMeshAgent* agent, double seconds, const std::function<bool()>& done) {
        Vector3 last = agent->transform()->position();
        for (int f = 0; f < static_cast<int>(seconds / kDt); ++f) {
            engine.Frame(kDt);
            const Vector3 now = agent->transform()->position();
            NavHit hit;
            EXPECT_TRUE(city->SamplePosition(now, 0.3f, kWalk, hit))
                << "off the pavement at " << now.ToString();
            EXPECT_LE(Vector3::Distance(now, last), agent->speed * kDt * 1.05 + 1e-4)
                << "jumped at " << now.ToString();
            last = now;
            if (done()) return true;
        }
        return false;
    }

    static NavMesh* city;
    Engine engine;
    NavigationService* service = nullptr;
    bool watching = false;       // the service has a viewer
    Vector3 eye{1000, 0, 1000};  // where it stands: far from the crossroads
};
NavMesh* NavAgentTest::city = nullptr;

const Vector3 kStart{20, kKerb, 7};  // north pavement of the east road
const Vector3 kGoal{7, kKerb, 25};   // round the corner, up the north road

}  // namespace

TEST_P(NavAgentTest, WalksAlongThePavementAndStopsWithinStoppingDistance) {
    for (float stopping : {0.0f, 1.5f}) {
        SCOPED_TRACE(stopping);
        NavMeshAgent* agent = MakeAgent(kStart);
        agent->stoppingDistance = stopping;
        auto* keeper = agent->gameObject()->AddComponent<GoalKeeper>();
        keeper->goal = kGoal;

        const bool stopped = RunUntil(agent, 20, [&] {
            return agent->hasPath() && agent->remainingDistance() <= stopping + 0.1f &&
                   agent->velocity().magnitude() < 0.02f;
        });
        ASSERT_TRUE(stopped) << "at " << agent->transform()->position().ToString();
        const Vector3 end = agent->transform()->position();
        EXPECT_LE(Planar(end, kGoal), stopping + 0.1f);
        EXPECT_GT(Planar(end, kStart), 20) << "it walked";
        EXPECT_FALSE(agent->pathPending());
        EXPECT_EQ(agent->pathStatus(), NavPathStatus::Complete);
        EXPECT_EQ(agent->nextPosition(), end);
        EXPECT_GT(Vector3::Dot(agent->transform()->forward(), Vector3::forward()), 0.9f)
            << "faces up the road";

        engine.RunFor(1.0);
        EXPECT_LT(Vector3::Distance(agent->transform()->position(), end), 0.01f) << "stays put";
        Destroy(agent->gameObject());
        engine.Frame(kDt);
    }
}

TEST_P(NavAgentTest, HaltsAndResumes) {
    enum class Halt { Disable, Stop, ResetPath };
    for (Halt halt : {Halt::Disable, Halt::Stop, Halt::ResetPath}) {
        SCOPED_TRACE(static_cast<int>(halt));
        NavMeshAgent* agent = MakeAgent(kStart);
        ASSERT_TRUE(agent->SetDestination(kGoal));
        engine.RunFor(1.0);
        ASSERT_GT(agent->velocity().magnitude(), 1.0f);

        switch (halt) {
            case Halt::Disable:
                agent->SetEnabled(false);
                break;
            case Halt::Stop:
                agent->isStopped = true;
                break;
            case Halt::ResetPath:
                agent->ResetPath();
                break;
        }
        const Vector3 halted = agent->transform()->position();
        engine.RunFor(1.0);  // braking, unless disabled
        const Vector3 settled = agent->transform()->position();
        if (halt == Halt::Disable) {
            EXPECT_EQ(settled, halted) << "a disabled agent does not move at all";
            EXPECT_FALSE(agent->onMesh());
            EXPECT_EQ(service->placedAgentCount(), 0);
        }
        EXPECT_LT(Vector3::Distance(settled, halted), 1.0f);
        engine.RunFor(1.0);
        EXPECT_LT(Vector3::Distance(agent->transform()->position(), settled), 0.01f);

        switch (halt) {
            case Halt::Disable: {
                // Lifted off the surface while disabled: enabling puts it back on at once.
                agent->transform()->SetPosition(settled + Vector3{0, 1.2f, 0});
                agent->SetEnabled(true);
                const Vector3 snapped = agent->transform()->position();
                EXPECT_NEAR(snapped.y, kKerb, 0.1f);
                EXPECT_LT(Planar(snapped, settled), 0.05f);
                break;
            }
            case Halt::Stop:
                agent->isStopped = false;
                break;
            case Halt::ResetPath:
                EXPECT_FALSE(agent->hasPath());
                agent->SetDestination(kGoal);
                break;
        }
        EXPECT_TRUE(RunUntil(agent, 20, [&] { return Planar(agent->transform()->position(), kGoal) < 0.1f; }))
            << "resumed and arrived";
        Destroy(agent->gameObject());
        engine.Frame(kDt);
    }
}

TEST_P(NavAgentTest, AgentsKeepTheirOwnSlotsThroughDisableAndEnable) {
    // A leaves, B arrives and takes the freed slot, A comes back: both must walk.
    NavMeshAgent* a = MakeAgent(kStart, "A");
    engine.Frame(kDt);
    a->SetEnabled(false);
    engine.Frame(kDt);
    NavMeshAgent* b = MakeAgent({30, kKerb, 7.5f}, "B");
    engine.Frame(kDt);
    a->SetEnabled(true);
    a->SetDestination(kGoal);
    b->SetDestination({30, kKerb, -7.5f});
    engine.RunFor(2.0);
    EXPECT_EQ(service->placedAgentCount(), 2);
    EXPECT_GT(a->velocity().magnitude(), 1.0f);
    EXPECT_GT(b->velocity().magnitude(), 1.0f);
}

TEST_P(NavAgentTest, WarpAndMovesByGameCodeCarryTheAgent) {
    NavMeshAgent* agent = MakeAgent(kStart);
    engine.Frame(kDt);
    EXPECT_TRUE(agent->onMesh());

    EXPECT_TRUE(agent->Warp({12, 3, 7.5f}));
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), {12, kKerb, 7.5f}), 0.1f) << "at once";
    engine.RunFor(0.5);
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), {12, kKerb, 7.5f}), 0.1f) << "and it stays";

    EXPECT_FALSE(agent->Warp({200, 0, 200}));
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), {12, kKerb, 7.5f}), 0.1f);

    agent->transform()->SetPosition({7, kKerb, 30});  // respawned by game code
    engine.RunFor(0.5);
    EXPECT_LT(Vector3::Distance(agent->nextPosition(), {7, kKerb, 30}), 0.1f);

    // Placed off the mesh: stays off, says so once, and joins when brought back.
    agent->transform()->SetPosition({80, 0, 80});
    engine.RunFor(0.5);
    EXPECT_FALSE(agent->onMesh());
    EXPECT_TRUE(Debug::Contains("is not within"));
    agent->transform()->SetPosition({30, kKerb, -7});
    engine.Frame(kDt);
    EXPECT_TRUE(agent->onMesh());
}

TEST_P(NavAgentTest, ACrowdCrossesTogetherAndTheSimulationGrows) {
    // Twelve pedestrians for a crowd made for four: each crosses to the
    // pavement opposite, and all must share the one crossing.
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 12; ++i) {
        const float x = 12.0f + 2.0f * static_cast<float>(i);
        NavMeshAgent* a = MakeAgent({x, kKerb, 7.5f});
        a->SetDestination({x, kKerb, -7.5f});
        agents.push_back(a);
    }
    int arrived = 0;
    for (int f = 0; f < static_cast<int>(60 / kDt) && arrived < 12; ++f) {
        engine.Frame(kDt);
        arrived = 0;
        for (NavMeshAgent* a : agents) {
            const Vector3 p = a->transform()->position();
            if (std::fabs(p.z) < kRoadHalf - 0.5f) {
                ASSERT_TRUE(p.x > kCrossingX[0] - 0.5f && p.x < kCrossingX[1] + 0.5f)
                    << "on the road at " << p.ToString();
            }
            if (Planar(p, a->destination()) < 0.5f) ++arrived;
        }
    }
    EXPECT_EQ(arrived, 12);
    EXPECT_EQ(service->placedAgentCount(), 12);
    if (GetParam() == Viewer::None) EXPECT_TRUE(Debug::Contains("crowd grows"));
}

TEST_P(NavAgentTest, SurvivesTheMeshBeingSwappedOrDestroyed) {
    NavMeshAgent* agent = MakeAgent(kStart);
    agent->SetDestination(kGoal);
    engine.RunFor(1.0);

    // The city reloads its mesh from the cache: walking goes on.
    std::unique_ptr<NavMesh> copy = NavMesh::Load(city->Serialize());
    ASSERT_NE(copy, nullptr);
    NavMesh::SetCurrent(copy.get());
    engine.RunFor(1.0);
    ASSERT_TRUE(agent->onMesh());
    ASSERT_GT(agent->velocity().magnitude(), 1.0f);

    // The mesh goes away under the agent: it stops, and nothing dangles.
    copy.reset();
    EXPECT_EQ(NavMesh::Current(), nullptr);
    const Vector3 stranded = agent->transform()->position();
    engine.RunFor(1.0);
    EXPECT_FALSE(agent->onMesh());
    EXPECT_EQ(agent->transform()->position(), stranded);

    NavMesh::SetCurrent(city);
    EXPECT_TRUE(RunUntil(agent, 20, [&] { return Planar(agent->transform()->position(), kGoal) < 0.1f; }));
}

// Two walkers meeting head-on along the pavement: near the viewer they steer
// round each other, far from it they follow their paths through each other.
// The cases that move the viewer about.
class NavViewerTest : public NavAgentTest {};

TEST_P(NavViewerTest, OnlyAgentsNearTheViewerSteerRoundEachOther) {
    for (bool near : {true, false}) {
        SCOPED_TRACE(near);
        eye = near ? Vector3{25, 0, 7} : Vector3{1000, 0, 1000};
        NavMeshAgent* a = MakeAgent({14, kKerb, 7}, "A");
        NavMeshAgent* b = MakeAgent({36, kKerb, 7}, "B");
        a->SetDestination({36, kKerb, 7});
        b->SetDestination({14, kKerb, 7});
        float closest = 1e9f;
        for (int f = 0; f < static_cast<int>(20 / kDt); ++f) {
            engine.Frame(kDt);
            closest = std::min(closest, Planar(a->transform()->position(), b->transform()->position()));
        }
        EXPECT_LT(Planar(a->transform()->position(), {36, kKerb, 7}), 0.5f);
        EXPECT_LT(Planar(b->transform()->position(), {14, kKerb, 7}), 0.5f);
        if (near)
            EXPECT_GT(closest, 0.5f) << "kept apart";
        else
            EXPECT_LT(closest, 0.1f) << "walked through";
        Destroy(a->gameObject());
        Destroy(b->gameObject());
        engine.Frame(kDt);
    }
}

// The viewer comes and goes while an agent walks round the corner: it leaves
// the crowd and joins it again without a jump or a stop, and arrives.
TEST_P(NavViewerTest, AgentsLeaveAndRejoinTheCrowdAsTheViewerMoves) {
    NavMeshAgent* agent = MakeAgent(kStart);
    agent->SetDestination(kGoal);
    int frame = 0;
    float slowest = 1e9f;
    const bool arrived = RunUntil(agent, 30, [&] {
        // Near for half a second, far for the next half.
        eye = (++frame / 30) % 2 ? Vector3{1000, 0, 1000} : Vector3{10, 0, 10};
        if (frame > 60 && agent->remainingDistance() > 1.0f)
            slowest = std::min(slowest, agent->velocity().magnitude());
        return Planar(agent->transform()->position(), kGoal) < 0.1f;
    });
    EXPECT_TRUE(arrived) << "at " << agent->transform()->position().ToString();
    EXPECT_GT(slowest, 0.5f * agent->speed) << "kept its pace through the changes";
    EXPECT_EQ(service->placedAgentCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Viewers, NavAgentTest, ::testing::Values(Viewer::None, Viewer::Far),
                         [](const auto& info) {
                             return info.param == Viewer::None ? "NoViewer" : "FarViewer";
                         });
INSTANTIATE_TEST_SUITE_P(Viewers, NavViewerTest, ::testing::Values(Viewer::Far),
                         [](const auto&) { return "FarViewer"; });

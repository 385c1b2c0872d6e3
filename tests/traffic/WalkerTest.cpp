// Walkers on a flat walkable square: the character AI pair wanders when on,
// holds still when off, and picks up when switched on later (dismissed customers).
#include <gtest/gtest.h>

#include <cmath>

#include "TrafficGrid.h"
#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavigationService.h"
#include "engine/traffic/CharacterAIControl.h"
#include "engine/traffic/ThirdPersonCharacter.h"

using namespace engine;

namespace {

// One person with a navigation agent, an animator and the two character components is run for 2 s
// and then watched for another 12 s. The cases differ in whether those components are on from the
// start, switched on after the first 2 s, or left off. Movement is summed frame by frame and the
// animator's walk flag is compared with the character's state. The mesh is shared by the suite,
// and the engine lives in an inner block so that it is gone before the current mesh is cleared.
struct WalkCase {
    const char* name;
    bool onAtStart;
    bool switchedOnAfter2s;
    bool walks;
};

class WalkerTest : public ::testing::TestWithParam<WalkCase> {
protected:
    static void SetUpTestSuite() {
        Debug::SetQuiet(true);
        mesh = NavMeshBuilder::Build(WalkableSquare(60)).release();
    }
    static void TearDownTestSuite() { delete mesh; }
    static inline NavMesh* mesh = nullptr;
};

TEST_P(WalkerTest, WandersOnlyWhileItsAIIsOn) {
    const WalkCase w = GetParam();
    ASSERT_NE(mesh, nullptr);
    NavMesh::SetCurrent(mesh);
    {
        Engine engine;
        engine.AddService(std::make_unique<NavigationService>(8));
        GameObject* person = GameObject::Create("Customer");
        person->transform()->SetPosition({5, 0, 5});
        person->AddComponent<NavMeshAgent>()->areaMask = 1 << NavMesh::kWalkableArea;
        auto* animator = person->AddComponent<Animator>();
        animator->AddBool("walk");
        auto* ai = person->AddComponent<CharacterAIControl>();
        auto* character = person->AddComponent<ThirdPersonCharacter>();
        // Both are set before the first frame, so a person who starts switched off gets no chance
        // to take a step.
        ai->SetEnabled(w.onAtStart);
        character->SetEnabled(w.onAtStart);

        engine.RunFor(2.0);
        if (w.switchedOnAfter2s) {
            Vector3 p = person->transform()->position();
            // Anyone switched on late must have stood still until now, within 5 cm of the start.
            EXPECT_LT(std::hypot(p.x - 5, p.z - 5), 0.05f) << w.name;
            ai->SetEnabled(true);
            character->SetEnabled(true);
        }
        Vector3 from = person->transform()->position();
        bool sawWalk = false;
        float travelled = 0;
        for (int i = 0; i < 60 * 12; ++i) {
            engine.Frame(1.0 / 60);
            Vector3 p = person->transform()->position();
            // Adds up path length, so a walker who circles back to where he began still counts as
            // having moved.
            travelled += Vector3::Distance(p, from);
            from = p;
            sawWalk = sawWalk || animator->GetBool("walk");
            EXPECT_EQ(animator->GetBool("walk"), character->enabled() && character->walking());
            NavHit hit;
            // Throughout the walk there must be walkable ground within 0.5 m of the person.
            ASSERT_TRUE(mesh->SamplePosition(p, 0.5f, 1 << NavMesh::kWalkableArea, hit)) << w.name;
        }
        if (w.walks) {
            EXPECT_GT(travelled, 5.0f) << w.name;
            EXPECT_TRUE(sawWalk) << w.name;
            // Wandering alternates between heading somewhere and pausing, so either state is valid
            // when time runs out.
            EXPECT_TRUE(ai->hasTarget() || ai->waiting()) << w.name;
        } else {
            EXPECT_LT(travelled, 0.05f) << w.name;
            EXPECT_FALSE(sawWalk) << w.name;
        }
    }
    NavMesh::SetCurrent(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, WalkerTest,
                         ::testing::Values(WalkCase{"pedestrian", true, false, true},
                                           WalkCase{"customer standing", false, false, false},
                                           WalkCase{"dismissed customer", false, true, true}),
                         [](const auto& info) {
                             // Spaces are not allowed in test names, so they become underscores.
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

}  // namespace

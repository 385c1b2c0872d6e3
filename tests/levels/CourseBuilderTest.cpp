/*
 * Builds courses inside a scene's load callback and compares the resulting object tree with the
 * course data, which is loaded separately to serve as the expected values. Colliders are counted
 * by tag, then the handles returned by the builder are matched against the components on the
 * course root, and last a ray is cast into the physics world. Every case makes its own Engine, so
 * the "Course" registration and the physics service start fresh. A second test asks for a course
 * that does not exist and expects an empty result and a logged message.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "content/levels/CourseBuilder.h"
#include "content/levels/CourseLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "game/levels/LevelProperties.h"
#include "game/levels/LevelScript.h"

namespace {

using namespace engine;
using content::CourseMode;

// Only objects that carry a Collider count, under their own tag, so a child that is there just for
// its looks does not raise the number. Children are visited even when the parent has no collider.
void CountTags(Transform* t, std::map<std::string, int>& tags) {
    if (t->gameObject()->GetComponent<Collider>()) ++tags[t->gameObject()->tag()];
    for (Transform* c : t->children()) CountTags(c, tags);
}

// Built from the real course files, the scene holds what the file says, tagged as the level car expects.
TEST(CourseBuilder, BuildsTheTaggedCourseOfAStuntAndAParkingFile) {
    for (auto [mode, level] : {std::pair{CourseMode::Stunt, 12}, std::pair{CourseMode::Parking, 17}}) {
        SCOPED_TRACE(std::string(content::ModeName(mode)) + " " + std::to_string(level));
        Engine engine;
        engine.AddService(std::make_unique<PhysicsWorld>());
        std::string error;
        auto course = content::CourseLoader::Load(mode, level, &error);
        ASSERT_TRUE(course) << error;
        content::BuiltCourse built;
        // The callback fills built when the scene loads below, so built has to outlive it. mode
        // and level are copied by init-capture because a structured binding cannot be captured
        // directly before C++20.
        engine.scenes().Register("Course", -1, [&, mode = mode, level = level](Scene& scene) {
            built = content::BuildCourse(scene, mode, level);
        });
        engine.scenes().LoadSceneNow("Course");
        ASSERT_NE(built.root, nullptr);
        engine.RunFrames(1);

        std::map<std::string, int> tags;
        CountTags(built.root->transform(), tags);
        EXPECT_EQ(tags["coin"], static_cast<int>(course->coins.size()));
        EXPECT_EQ(tags["point"], static_cast<int>(course->checkpoints.size()));
        EXPECT_EQ(tags["Finish"], static_cast<int>(course->fallPlanes.size()));
        // The tag is matched letter for letter; any other spelling would read as 0 from the map.
        EXPECT_EQ(tags["Nitor"], static_cast<int>(course->nitros.size()));
        EXPECT_EQ(tags["AutoNitro"], static_cast<int>(course->boostPads.size()));
        EXPECT_EQ(tags["FinishPoint"], 1);
        int hurdles = 0;
        // Adding up the flag counts the props marked as hurdles. The check for more than zero
        // below keeps the comparison from passing as 0 against 0.
        for (const auto& p : course->props) hurdles += p.hurdle;
        EXPECT_EQ(tags["hurdle"], hurdles) << "every solid prop dressed, with its collider";
        EXPECT_GT(hurdles, 0);

        // The final spot: a trigger whose first child is the marker the level hides.
        ASSERT_TRUE(built.finishPoint);
        EXPECT_TRUE(built.finishPoint->GetComponent<BoxCollider>()->isTrigger());
        EXPECT_EQ(built.finishPoint->transform()->GetChild(0)->gameObject()->name(), "Marker");
        // The start set-up and the content script on the course root.
        auto* props = built.root->GetComponent<LevelProperties>();
        auto* script = built.root->GetComponent<LevelScript>();
        ASSERT_TRUE(props && script);
        EXPECT_EQ(props->StartPosition.get(), built.startPosition.get());
        EXPECT_EQ(script->EndPointPosition.get(), built.endPoint.get());
        if (mode == CourseMode::Parking) {
            ASSERT_TRUE(built.pickup && built.dropPoint);
            EXPECT_EQ(tags["pickpassenger"], 1);
            EXPECT_EQ(tags["dropPoint"], 1);
            EXPECT_LT(Vector3::Distance(built.endPoint->position(), course->endPoint->position), 0.01f);
        } else {
            EXPECT_FALSE(built.pickup);
        }
        // The car starts on a real surface: straight down from just above the start there is ground.
        RaycastHit hit;
        // The ray starts 1 m above the start and is 3 m long, so it finds ground down to 2 m below
        // the start; the next check narrows that to 5 cm. The mask ~0 has every layer bit set.
        ASSERT_TRUE(
            Physics::Raycast(course->start.position + Vector3{0, 1, 0}, Vector3::down(), 3.0f, ~0, hit));
        EXPECT_NEAR(hit.point.y, course->start.position.y, 0.05f);
    }
}

TEST(CourseBuilder, ALevelWithoutACourseBuildsNothing) {
    Engine engine;
    // Quiet is a static setting, so it is switched off again at the end and does not carry over
    // into later tests.
    Debug::SetQuiet(true);
    bool built = false, empty = false;
    engine.scenes().Register("Course", -1, [&](Scene& scene) {
        built = true;
        empty = content::BuildCourse(scene, CourseMode::Stunt, 21).root == nullptr;
    });
    engine.scenes().LoadSceneNow("Course");
    EXPECT_TRUE(built && empty);
    EXPECT_TRUE(Debug::Contains("stunt/21.json: no such course"));
    Debug::SetQuiet(false);
}

}  // namespace

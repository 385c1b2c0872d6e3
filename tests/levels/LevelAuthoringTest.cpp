/*
 * Tests the components that help to author levels, on small object trees built by hand in an
 * Engine with no scene loaded. ChangeLevels turns imported children into catalogue props,
 * Instiateobject creates its object after a drawn delay, and LevelScript dresses named points,
 * records their positions and clears them again. CoursePropCatalogue supplies the props to the
 * first and the last of these. Authoring steps are started by flags: a test sets the flag, makes
 * the call, and then looks at the tree.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/levels/CoursePropCatalogue.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/levels/ChangeLevels.h"
#include "game/levels/Instiateobject.h"
#include "game/levels/LevelScript.h"

namespace {

using namespace engine;

// An imported course: children with the imported names, each a mesh (some with a mesh collider).
GameObject* Imported(const std::vector<std::string>& names) {
    GameObject* course = GameObject::Create("Imported Course");
    for (size_t i = 0; i < names.size(); ++i) {
        GameObject* c = GameObject::Create(names[i], course);
        c->transform()->SetLocalPosition({static_cast<float>(i) * 3, 0, 0});
        c->AddComponent<MeshFilter>()->mesh = MeshBuilder::MakeBox({1, 1, 1});
        c->AddComponent<MeshRenderer>();
        // Every second child, starting with the first, gets a collider, so the conversion is tried
        // both with and without one.
        if (i % 2 == 0)
            c->AddComponent<MeshCollider>()->SetMesh(c->GetComponent<MeshFilter>()->mesh->vertices,
                                                     c->GetComponent<MeshFilter>()->mesh->triangles);
    }
    return course;
}

TEST(ChangeLevels, ConvertsImportedObstaclesByTheTableInOrder) {
    Engine engine;
    engine.AddService(std::make_unique<PhysicsWorld>());
    // Ten names with eight to convert: tree_04 and ContinerYellow stay as they are. duba_03
    // appears twice to show that a row applies to each object that matches it.
    const std::vector<std::string> names = {
        "duba_03",  "duba_03", "container_02_null", "blue_container_9", "set_01",
        "demir_01", "kasa_01", "tree_04",           "barriar_01",       "ContinerYellow"};
    GameObject* course = Imported(names);
    auto* change = course->AddComponent<ChangeLevels>();
    content::CoursePropCatalogue::Supply(*change);
    // The flag works as a one-shot trigger: without it the call changes nothing and returns 0, and
    // a call that converts clears it.
    EXPECT_EQ(change->SetLevel(), 0) << "nothing happens until the flag is set";
    change->isSetLevel = true;
    EXPECT_EQ(change->SetLevel(), 8);
    EXPECT_FALSE(change->isSetLevel);

    struct Want {
        const char* name;
        const char* mesh;  // null: untouched
        const char* material;
    };
    // Rows stand in the same order as the names above. Object name, mesh and material are separate
    // values and are compared exactly, including the leading spaces in " RoadBump" and " Walls"
    // and the lower-case mesh "walls".
    const Want want[] = {{"SimpleCone", "SimpleCone", "Props"},
                         {"SimpleCone", "SimpleCone", "Props"},
                         {"ContinerYellow", "ContinerYellow", "ContinerGree"},
                         {"ContinerGreen", "ContinerGreen", "Props"},
                         {" RoadBump", "RoadBump", "Props"},
                         {" Walls", "walls", "Props"},
                         {"WoodenCrate1", "WoodenCrate1", "Props"},
                         {"tree_04", nullptr, nullptr},
                         {"BarrierCement", "BarrierCement", "Props"},
                         // Already converted: no row matches the upper-case name.
                         {"ContinerYellow", nullptr, nullptr}};
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        // Looking up by index works because the conversion changes the children in place and keeps
        // their order.
        GameObject* c = course->transform()->GetChild(static_cast<int>(i))->gameObject();
        EXPECT_EQ(c->name(), want[i].name);
        const Mesh* mesh = c->GetComponent<MeshFilter>()->mesh.get();
        if (!want[i].mesh) {
            EXPECT_EQ(c->tag(), "Untagged");
            continue;
        }
        EXPECT_EQ(c->tag(), "hurdle");
        // Pointers are compared, so the object has to share the catalogue's mesh and not hold a
        // copy of it.
        EXPECT_EQ(mesh, content::CoursePropCatalogue::Mesh(want[i].mesh).get());
        EXPECT_EQ(c->GetComponent<MeshRenderer>()->sharedMaterial->name, want[i].material);
        // A collider that kept the old box would no longer fit what is drawn, so its triangle
        // count must follow the new mesh.
        if (auto* col = c->GetComponent<MeshCollider>())
            EXPECT_EQ(col->mesh()->triangleCount(), mesh->triangleCount());
    }
}

TEST(Instiateobject, DrawsItsDelayFromOrderedBoundsNeverBelowZero) {
    struct Case {
        float time, low, high;
    };
    // The other bound is 0.5, and the two are put in order: 2.0 gives 0.5 to 2.0, while 0.2 gives
    // 0.2 to 0.5. A time of -3.0 is raised to 0.
    const Case cases[] = {{2.0f, 0.5f, 2.0f}, {0.2f, 0.2f, 0.5f}, {0.5f, 0.5f, 0.5f}, {-3.0f, 0.0f, 0.5f}};
    for (const Case& c : cases) {
        // No row expects -1, so a bound left unwritten fails the check.
        float low = -1, high = -1;
        Instiateobject::DelayRange(c.time, low, high);
        EXPECT_FLOAT_EQ(low, c.low) << c.time;
        EXPECT_FLOAT_EQ(high, c.high) << c.time;
    }
}

TEST(Instiateobject, CreatesItsObjectAtItsPlaceUnderItsParentAfterTheDelay) {
    Engine engine;
    GameObject* parent = GameObject::Create("Course");
    GameObject* spawner = GameObject::Create("Spawner", parent);
    spawner->transform()->SetPosition({4, 1, 9});
    auto* s = spawner->AddComponent<Instiateobject>();
    s->Object = MakeTemplate("Balloon", [](GameObject&) {});
    s->Delay = true;
    s->time = 0.3f;  // below the 0.5 s lower bound: drawn from [0.3, 0.5]
    // After 0.25 s even the shortest delay of 0.3 s has not passed, so the spawner is still the
    // only child. The next 0.3 s make 0.55 s, beyond the longest delay of 0.5 s, so the result
    // does not depend on the value drawn.
    engine.RunFor(0.25, 1.0 / 60.0);
    EXPECT_EQ(parent->transform()->childCount(), 1);
    engine.RunFor(0.3, 1.0 / 60.0);
    ASSERT_EQ(parent->transform()->childCount(), 2);
    Transform* made = parent->transform()->GetChild(1);
    EXPECT_EQ(made->gameObject()->name(), "Balloon");
    EXPECT_LT(Vector3::Distance(made->position(), {4, 1, 9}), 1e-4f);
}

TEST(LevelScript, DressesAndRecordsItsPointsByCatalogueName) {
    Engine engine;
    engine.AddService(std::make_unique<PhysicsWorld>());
    Debug::SetQuiet(true);
    // Captured messages are static state, so they are cleared first; otherwise the later search
    // could find text from an earlier test.
    Debug::ClearCaptured();
    GameObject* course = GameObject::Create("Course");
    // Two points share a name and Lamp is not in the catalogue, so the test covers repeated and
    // unknown names at once.
    for (const char* name : {"SimpleCone", "Lamp", "ContinerGreen", "SimpleCone"})
        GameObject::Create(name, course);
    auto* script = course->AddComponent<LevelScript>();
    script->AllPrefabs = content::CoursePropCatalogue::Get();

    script->InstiateObject();
    for (Transform* point : course->transform()->children()) {
        const bool known = point->gameObject()->name() != "Lamp";
        EXPECT_EQ(point->childCount(), known ? 1 : 0) << point->gameObject()->name();
        if (known) EXPECT_NE(point->GetChild(0)->gameObject()->GetComponent<BoxCollider>(), nullptr);
    }

    script->isPopulate = true;
    script->RunAuthoringFlags();
    EXPECT_FALSE(script->isPopulate);
    EXPECT_TRUE(Debug::Contains("07"));
    // The recorded positions run parallel to AllProps: entry i holds the positions for prop i,
    // which the loop below relies on.
    ASSERT_EQ(script->AllPropsPositions.size(), script->AllPrefabs->AllProps.size());
    size_t cones = 0, containers = 0, total = 0;
    for (size_t i = 0; i < script->AllPropsPositions.size(); ++i) {
        total += script->AllPropsPositions[i].size();
        if (script->AllPrefabs->AllProps[i].Name == "SimpleCone") cones = script->AllPropsPositions[i].size();
        if (script->AllPrefabs->AllProps[i].Name == "ContinerGreen")
            containers = script->AllPropsPositions[i].size();
    }
    EXPECT_EQ(cones, 2u);
    EXPECT_EQ(containers, 1u);
    // Two cones and one container make up the whole total, so Lamp was not recorded under some
    // other prop.
    EXPECT_EQ(total, 3u);

    script->isRemoveMashes = true;
    script->RunAuthoringFlags();
    // A frame is run before counting, so that a removal put off until the end of the frame has
    // taken effect too. The points themselves remain; only what was placed under them goes.
    engine.RunFrames(1);
    for (Transform* point : course->transform()->children()) EXPECT_EQ(point->childCount(), 0);
    Debug::SetQuiet(false);
}

}  // namespace

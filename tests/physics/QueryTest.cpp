/*
 * Places a fixed row of box walls in front of the origin and checks what ray casts, sphere casts
 * and overlap queries report about it. Expected distances follow from the layout: a wall is 1 m
 * thick, so its front face lies 0.5 m before its centre. Most cases query before a step has run,
 * while the one about moved colliders steps first and then changes one wall at a time. The last
 * case builds a bare engine instead, to query before and after a physics world exists.
 */
#include "PhysicsFixture.h"

#include <cmath>
#include <limits>

#include "engine/physics/Physics.h"

using namespace physicstest;

namespace {

// Three walls across +Z at 5, 10 and 15 m on layers 0, 3 and 0, and a trigger at 2 m.
struct Walls : PhysicsScene {
    GameObject* near;
    GameObject* mid;
    GameObject* far;
    GameObject* zone;
    Walls() {
        near = Box("Near", {0, 0, 5}, {4, 4, 1});
        mid = Box("Mid", {0, 0, 10}, {4, 4, 1});
        far = Box("Far", {0, 0, 15}, {4, 4, 1});
        // Spans z 1.5 to 2.5, ahead of Near, so a forward ray that wrongly counts triggers reports
        // 1.5 m instead of 4.5 m.
        zone = Trigger("Zone", {0, 0, 2}, {4, 4, 1});
        // Set after the collider was added, so the mask cases also need queries to see the
        // object's current layer.
        mid->SetLayer(3);
        near->SetLayer(0);
    }
};

}  // namespace

TEST(Query, RaycastHonoursTheLayerMaskAndSkipsTriggers) {
    Walls s;  // no step has run: queries see colliders added this frame
    struct Case {
        const char* name;
        int mask;
        bool hitTriggers;
        const char* expected;  // null: no hit
        float distance;
    };
    const Case cases[] = {
        {"all layers", Physics::AllLayers, false, "Near", 4.5f},
        {"layer 3 only", 1 << 3, false, "Mid", 9.5f},
        {"no layers", 0, false, nullptr, 0},
        {"triggers included", Physics::AllLayers, true, "Zone", 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QueryFilter f;
        f.layerMask = c.mask;
        f.hitTriggers = c.hitTriggers;
        RaycastHit hit;
        // The direction has length 2 while the expected distances stay in metres, so this also
        // checks that the direction is normalised.
        bool got = Physics::Raycast({0, 0, 0}, {0, 0, 2}, 100, f, hit);
        ASSERT_EQ(got, c.expected != nullptr);
        // Leaves before the name check, which would otherwise compare against a null expected
        // name.
        if (!got) continue;
        EXPECT_EQ(hit.collider->name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
        EXPECT_EQ(hit.rigidbody, nullptr);
    }
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.0f, Physics::AllLayers, hit));  // short of the wall
}

TEST(Query, RaycastAllIsNearestFirstOncePerCollider) {
    Walls s;
    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100);
    // Three, not four: the default filter leaves the trigger out.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->name(), "Near");
    EXPECT_EQ(hits[1].collider->name(), "Mid");
    EXPECT_EQ(hits[2].collider->name(), "Far");
    EXPECT_LT(hits[0].distance, hits[1].distance);
}

TEST(Query, SphereCastStopsAtTheSurfaceAndCanSkipABody) {
    Walls s;
    // Its near face is at z 3.0, so a sphere of radius 0.5 touches it after its centre has
    // travelled 2.5 m.
    GameObject* car = PhysicsScene::Box("Car", {0, 0, 3.5f}, {1, 1, 1}, 1000);
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 100, Physics::AllLayers, hit));
    EXPECT_EQ(hit.collider->name(), "Car");
    EXPECT_NEAR(hit.distance, 2.5f, 0.02f);
    QueryFilter skipCar;
    skipCar.ignoreBody = car->GetComponent<Rigidbody>();
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 100, skipCar, hit));
    EXPECT_EQ(hit.collider->name(), "Near");
    EXPECT_NEAR(hit.distance, 4.0f, 0.02f);  // the sphere's front touches at 4.5 m
    EXPECT_NEAR(hit.point.z, 4.5f, 0.02f);
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST(Query, OverlapSphereFindsEachColliderOnce) {
    Walls s;
    QueryFilter withTriggers;
    withTriggers.hitTriggers = true;
    // The sphere reaches from z 2.3 to 4.7, just into Zone, which ends at 2.5, and Near, which
    // starts at 4.5.
    auto found = Physics::OverlapSphere({0, 0, 3.5f}, 1.2f, withTriggers);
    std::vector<std::string> names;
    for (Collider* c : found) names.push_back(c->name());
    // Sorted because the test does not rely on the order of overlap results.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Near", "Zone"}));
    ASSERT_EQ(Physics::OverlapSphere({0, 0, 3.5f}, 1.2f).size(), 1u);  // triggers only when asked
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 3.5f}, 1.2f).front()->name(), "Near");
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 30}, 1.0f, withTriggers).empty());
}

TEST(Query, SeeRemovedCollidersAtOnceAndMovedOnesAfterASync) {
    Walls s;
    s.Steps(1);
    RaycastHit hit;
    // Writes into the shared hit, so the collider of the latest query can be checked afterwards.
    // It uses EXPECT because ASSERT cannot return from a lambda that yields a value.
    auto nearest = [&] {
        EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
        return hit.distance;
    };
    s.near->transform()->SetPosition({0, 0, 7});
    EXPECT_NEAR(nearest(), 4.5f, 1e-3f);  // where the last step left it
    Physics::SyncTransforms();
    EXPECT_NEAR(nearest(), 6.5f, 1e-3f);
    s.near->transform()->SetPosition({0, 0, 8});
    Physics::SetAutoSyncTransforms(true);
    EXPECT_NEAR(nearest(), 7.5f, 1e-3f);
    // Off again, so that only the step can account for the next move being seen.
    Physics::SetAutoSyncTransforms(false);
    s.near->transform()->SetPosition({0, 0, 3});
    s.Steps(1);
    EXPECT_NEAR(nearest(), 2.5f, 1e-3f);  // a step picks it up anyway
    s.near->SetActive(false);
    EXPECT_NEAR(nearest(), 9.5f, 1e-3f);  // removal is immediate
    EXPECT_EQ(hit.collider->name(), "Mid");
}

TEST(Query, BadInputGivesNoHit) {
    Walls s;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100, Physics::AllLayers, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1, Physics::AllLayers, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, nan, Physics::AllLayers, hit));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, inf, Physics::AllLayers, hit));  // cut, not refused
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, -1, {0, 0, 1}, 100, Physics::AllLayers, hit));
    // The same centre finds Near with a radius of 1.2, so the empty result comes from the radius
    // alone.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 3.5f}, nan).empty());
    Physics::IgnoreLayerCollision(40, 2);  // logged, ignored
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(40, 2));
}

TEST(Query, NoWorldMeansNoHits) {
    Engine engine;
    GameObject* wall = GameObject::Create("Wall");
    wall->AddComponent<BoxCollider>();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 100, Physics::AllLayers, hit));
    // A world added later takes in the colliders that already exist.
    engine.AddService(std::make_unique<PhysicsWorld>());
    // The same ray as before, with no step in between, so only the new world explains the hit.
    EXPECT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 100, Physics::AllLayers, hit));
}

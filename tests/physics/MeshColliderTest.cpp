#include "PhysicsFixture.h"

#include <cmath>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

using namespace physicstest;

namespace {

// A flat square of two triangles, `half` metres from the centre to each edge.
std::shared_ptr<const TriangleMesh> Square(float half) {
    return TriangleMesh::Create({{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}},
                                {0, 2, 1, 0, 3, 2}, "square");
}

}  // namespace

TEST(MeshCollider, BadDataIsDroppedWithALogLine) {
    Engine engine;
    Debug::ClearCaptured();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto mesh = TriangleMesh::Create({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {nan, 0, 0}},
                                     {0, 2, 1,  // good
                                      0, 1, 9,  // index out of range
                                      0, 3, 1,  // non-finite vertex
                                      1, 2},    // incomplete
                                     "broken");
    EXPECT_EQ(mesh->triangleCount(), 1u);
    EXPECT_TRUE(Debug::Contains("broken"));
    EXPECT_EQ(mesh->boundsMax(), Vector3(1, 0, 1));

    auto empty = TriangleMesh::Create({}, {}, "empty");
    EXPECT_EQ(empty->triangleCount(), 0u);
}

TEST(MeshCollider, StaticMeshCarriesBodiesAndAnswersRays) {
    PhysicsScene s;
    GameObject* road = GameObject::Create("Road");
    road->transform()->SetLocalScale({2, 1, 2});
    road->AddComponent<MeshCollider>()->SetMesh(Square(10));
    GameObject* crate = PhysicsScene::Box("Crate", {15, 3, 0}, {1, 1, 1}, 5);  // inside the scaled square
    s.Steps(150);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-15, 5, 5}, {0, -1, 0}, 10, Physics::AllLayers, hit));
    EXPECT_EQ(hit.collider->name(), "Road");
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_GE(hit.triangleIndex, 0);
}

TEST(MeshCollider, ShortRaysAgreeWithAFullSearch) {
    // Bumpy ground of random heights under a rotated, scaled object; steep
    // short rays take the ground-plan grid, the reference tests every triangle.
    PhysicsScene s;
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;
    const int n = 40;
    uint32_t seed = 7;
    auto rnd = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) vertices.push_back({x * 2.0f - n, rnd() * 1.5f, z * 2.0f - n});
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            uint32_t a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    GameObject* ground = GameObject::Create("Bumps");
    ground->transform()->SetPositionAndRotation({3, 1, -2}, Quaternion::Euler(0, 30, 0));
    ground->transform()->SetLocalScale({1.5f, 0.8f, 1.2f});
    ground->AddComponent<MeshCollider>()->SetMesh(TriangleMesh::Create(vertices, indices, "bumps"));
    s.Steps(1);

    // The reference: every triangle, in world space.
    auto reference = [&](const Vector3& from, const Vector3& to, float& best) {
        const Transform* t = ground->transform();
        best = 2;
        for (size_t k = 0; k < indices.size(); k += 3) {
            Vector3 v0 = t->TransformPoint(vertices[indices[k]]),
                    v1 = t->TransformPoint(vertices[indices[k + 1]]),
                    v2 = t->TransformPoint(vertices[indices[k + 2]]);
            Vector3 d = to - from, e1 = v1 - v0, e2 = v2 - v0, p = Vector3::Cross(d, e2);
            float det = Vector3::Dot(e1, p);
            if (std::fabs(det) < 1e-9f) continue;
            Vector3 q0 = from - v0;
            float u = Vector3::Dot(q0, p) / det;
            Vector3 q = Vector3::Cross(q0, e1);
            float v = Vector3::Dot(d, q) / det, f = Vector3::Dot(e2, q) / det;
            if (u >= 0 && v >= 0 && u + v <= 1 && f >= 0 && f <= 1) best = std::min(best, f);
        }
        return best <= 1;
    };
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
        const Vector3 from(rnd() * 60 - 30, 4, rnd() * 60 - 30);
        const Vector3 dir(rnd() * 0.4f - 0.2f, -1, rnd() * 0.4f - 0.2f);
        const float length = 2.0f + rnd() * 3.0f;
        const Vector3 to = from + dir.normalized() * length;
        float expected;
        const bool want = reference(from, to, expected);
        RaycastHit hit;
        const bool got = Physics::Raycast(from, dir, length, Physics::AllLayers, hit);
        ASSERT_EQ(got, want) << "ray " << i;
        if (!got) continue;
        ++hits;
        EXPECT_NEAR(hit.distance, expected * length, 1e-3f) << "ray " << i;
        EXPECT_GT(hit.normal.y, 0.0f);  // faces back up the ray
    }
    EXPECT_GT(hits, 100);
}

TEST(MeshCollider, ConcaveMeshOnABodyIsRefusedConvexOneWorks) {
    for (bool convex : {false, true}) {
        SCOPED_TRACE(convex ? "convex" : "concave");
        PhysicsScene s;
        Debug::ClearCaptured();
        s.Ground();
        GameObject* pyramid = GameObject::Create("Pyramid");
        pyramid->transform()->SetPosition({0, 3, 0});
        pyramid->AddComponent<Rigidbody>();
        auto* mc = pyramid->AddComponent<MeshCollider>();
        mc->SetConvex(convex);
        mc->SetMesh(TriangleMesh::Create({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 1, 0}},
                                         {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4, 0, 2, 1, 0, 3, 2}, "pyramid"));
        s.Steps(150);
        if (convex) {
            EXPECT_NEAR(pyramid->transform()->position().y, 0.0f, 0.05f);  // base resting on the ground
        } else {
            EXPECT_TRUE(Debug::Contains("concave"));
            EXPECT_LT(pyramid->transform()->position().y, -5.0f);  // no shape: falls through
        }
    }
}

// A customer's hail volume standing on the street mesh: the pair is tested
// against the triangles once and then only again when either side changes, so
// every change must still be seen: a move off the mesh and back, and a
// volume that shrinks clear of it where it stands.
TEST(MeshCollider, ATriggerStandingOnAMeshStaysUntilAMoveOrResizeEndsIt) {
    PhysicsScene s;
    GameObject* road = GameObject::Create("Road");
    road->AddComponent<MeshCollider>()->SetMesh(Square(10));
    GameObject* customer = GameObject::Create("Customer");
    customer->transform()->SetPosition({0, 1, 0});
    customer->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* zone = customer->AddComponent<SphereCollider>();
    zone->SetRadius(2);
    zone->SetIsTrigger(true);
    auto* log = road->AddComponent<EventLog>();

    s.Steps(10);
    EXPECT_EQ(log->Count("Enter:Customer"), 1);
    EXPECT_EQ(log->Count("Stay:Customer"), 10);

    customer->transform()->SetPosition({30, 1, 0});  // off the road
    s.Steps(3);
    EXPECT_EQ(log->Count("Exit:Customer"), 1);
    EXPECT_EQ(log->Count("Stay:Customer"), 10);

    customer->transform()->SetPosition({5, 1, 5});  // back on it
    s.Steps(3);
    EXPECT_EQ(log->Count("Enter:Customer"), 2);
    EXPECT_EQ(log->Count("Stay:Customer"), 13);

    zone->SetRadius(0.5f);  // clear of the surface 1 m below, without moving
    s.Steps(3);
    EXPECT_EQ(log->Count("Exit:Customer"), 2);
    EXPECT_EQ(log->Count("Stay:Customer"), 13);
}

/*
 * Checks the geometry that the mesh builder produces: closed shapes face outwards, the cap of a
 * concave extrusion has the right area, and validation removes unusable indices. The shapes run
 * through one table and a shared helper that compares each triangle's winding and normals with a
 * point inside the solid.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Quaternion.h"
#include "engine/render/MeshBuilder.h"

using namespace engine;

namespace {

// Every triangle of a convex closed shape centred at `center` must face away from it,
// and its stored vertex normals must agree with the face.
void ExpectOutward(const Mesh& m, Vector3 center, const std::string& what) {
    // An empty mesh would otherwise pass, as both counts below would stay at zero.
    ASSERT_GT(m.triangleCount(), 0u) << what;
    int wrongWinding = 0, wrongNormal = 0;
    for (size_t i = 0; i < m.triangles.size(); i += 3) {
        const Vector3& a = m.vertices[m.triangles[i]];
        const Vector3& b = m.vertices[m.triangles[i + 1]];
        const Vector3& c = m.vertices[m.triangles[i + 2]];
        Vector3 face = Vector3::Cross(b - a, c - a);
        if (face.sqrMagnitude() < 1e-12f) continue;  // degenerate slivers at poles
        if (Vector3::Dot(face, (a + b + c) / 3.0f - center) <= 0) ++wrongWinding;
        // Counted per corner, so one triangle can add up to three.
        for (int k = 0; k < 3; ++k)
            if (Vector3::Dot(m.normals[m.triangles[i + k]], face) <= 0) ++wrongNormal;
    }
    EXPECT_EQ(wrongWinding, 0) << what;
    EXPECT_EQ(wrongNormal, 0) << what;
}

}  // namespace

TEST(MeshBuilder, ClosedShapesFaceOutward) {
    const struct {
        const char* name;
        std::function<void(MeshBuilder&)> build;
        Vector3 inside{};  // a point inside the solid that every face looks away from
    } cases[] = {
        {"box",
         [](MeshBuilder& b) {
             b.Box({}, {2, 1, 4});
         }},
        {"bevelled box",
         [](MeshBuilder& b) {
             b.BevelledBox({}, {2, 1.5f, 4}, 0.2f);
         }},
        {"cylinder y", [](MeshBuilder& b) { b.Cylinder({}, 0.5f, 2, 12); }},
        {"cylinder x", [](MeshBuilder& b) { b.Cylinder({}, 0.33f, 0.25f, 16, Axis::X); }},
        {"cylinder z", [](MeshBuilder& b) { b.Cylinder({}, 0.33f, 0.25f, 16, Axis::Z); }},
        {"sphere", [](MeshBuilder& b) { b.Sphere({}, 1, 16); }},
        {"capsule", [](MeshBuilder& b) { b.Capsule({}, 0.3f, 1.8f, 12); }},
        {"wedge",
         [](MeshBuilder& b) {
             // The sloped face passes through the origin, where the outward test would give zero
             // and count as wrong. The inside point is therefore the centroid of the triangular
             // section: y = -0.5 + 1/3 = -1/6 and z = 1.5 - 1 = 0.5.
             b.Wedge({}, {2, 1, 3});
         },
         {0, -1.0f / 6, 0.5f}},
        {"extrude ccw",
         [](MeshBuilder& b) {
             b.Extrude({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, -1, 1);
         }},
        {"extrude cw",
         [](MeshBuilder& b) {
             // The same square listed the other way round: the direction of the outline must not
             // turn the solid inside out.
             b.Extrude({{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}, -1, 1);
         }},
        {"rotated and scaled",
         [](MeshBuilder& b) {
             b.SetTransform(Matrix4x4::TRS({}, Quaternion::Euler(30, 45, 10), {1, 2, 0.5f}));
             b.BevelledBox({}, {1, 1, 1}, 0.1f);
         }},
    };
    for (const auto& c : cases) {
        MeshBuilder b;
        c.build(b);
        ExpectOutward(*b.Build(c.name), c.inside, c.name);
    }
    // Appending through a mirroring transform keeps the fronts outside.
    MeshBuilder mirrored;
    // A scale of -1 on one axis reverses the winding of every triangle, so the append has to
    // reverse the index order to make up for it.
    mirrored.Append(*MeshBuilder::MakeBevelledBox({1, 2, 3}, 0.2f), Matrix4x4::Scale({-1, 1, 1}));
    ExpectOutward(*mirrored.Build("mirrored"), {}, "mirrored append");
}

TEST(MeshBuilder, ConcaveOutlineCapsCoverItsArea) {
    // An L-shaped footprint: the caps must cover exactly its 3 square metres.
    MeshBuilder b;
    b.Extrude({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 0, 3);
    MeshPtr m = b.Build("L");
    float top = 0;
    for (size_t i = 0; i < m->triangles.size(); i += 3) {
        const Vector3 &a = m->vertices[m->triangles[i]], &p = m->vertices[m->triangles[i + 1]],
                      &q = m->vertices[m->triangles[i + 2]];
        // Only triangles lying wholly at y = 3 belong to the top cap; the walls also reach down to
        // y = 0. Areas are summed unsigned, so overlapping triangles or ones filling the notch
        // would push the total above 2 + 1 = 3.
        if (a.y == 3 && p.y == 3 && q.y == 3) top += Vector3::Cross(p - a, q - a).magnitude() * 0.5f;
    }
    EXPECT_NEAR(top, 3.0f, 1e-4f);
}

TEST(MeshBuilder, ValidateDropsIndicesOutsideTheVertices) {
    Mesh m("bad");
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Index 7 is past the three vertices and the last 2 starts an incomplete triangle. Both are
    // dropped, and the false result reports that the mesh had to be changed.
    m.triangles = {0, 1, 2, 0, 1, 7, 2};
    EXPECT_FALSE(m.Validate());
    EXPECT_EQ(m.triangles, (std::vector<uint32_t>{0, 1, 2}));
}

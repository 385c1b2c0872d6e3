/*
 * Turns one collider description and its object's world scale into a Bullet shape, with a scaled
 * offset and a volume. The scale is used without its sign for sizes and with its sign for the
 * offset, convex hulls and scaled triangle meshes, so a mirrored object keeps positive extents.
 * Primitives, hulls and scaled meshes hand ownership to the caller, while an unscaled triangle
 * mesh lends out the mesh's cached shape.
 */
#include "engine/physics/detail/ShapeFactory.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/TriangleMesh.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/MeshShapeCache.h"

namespace engine::detail {
namespace {

constexpr float kMinExtent = 0.001f;  // metres: shapes never collapse to nothing
constexpr float kMeshMargin = 0.01f;  // metres: thin skin so kerbs keep their height

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace

BuiltShape BuildShape(const ShapeDesc& d, const Vector3& lossyScale) {
    BuiltShape out;
    const Vector3 s = Abs(lossyScale);
    out.offset = Vector3::Scale(d.center, lossyScale);
    switch (d.kind) {
        case ShapeDesc::Kind::Box: {
            Vector3 half = Vector3::Scale(Abs(d.size), s) * 0.5f;
            // Clamped after scaling, so a flat box stays solid: size (2, 0, 2) at scale 1 gives
            // half extents (1, 0.001, 1) and a volume of 0.008.
            half = Vector3::Max(half, {kMinExtent, kMinExtent, kMinExtent});
            out.owned = std::make_unique<btBoxShape>(ToBt(half));
            out.volume = 8.0f * half.x * half.y * half.z;
            break;
        }
        case ShapeDesc::Kind::Sphere: {
            // A Bullet sphere has one radius, so the largest axis wins: radius 0.5 at scale (1, 3,
            // 2) gives 1.5.
            float r = std::max(kMinExtent, std::fabs(d.radius) * std::max({s.x, s.y, s.z}));
            out.owned = std::make_unique<btSphereShape>(r);
            out.volume = 4.18879f * r * r * r;
            break;
        }
        case ShapeDesc::Kind::Capsule: {
            int axis = (d.direction >= 0 && d.direction <= 2) ? d.direction : 1;
            float along = s[axis];
            float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            float r = std::max(kMinExtent, std::fabs(d.radius) * across);
            // The height includes both caps, while Bullet wants the part between them. Height 2
            // and radius 0.5 at scale 1 leave 1; at scale (3, 1, 1) along y the radius is 1.5, 2 -
            // 3 clamps to 0 and a ball remains.
            float cylinder = std::max(0.0f, std::fabs(d.height) * along - 2.0f * r);
            if (axis == 0)
                out.owned = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (axis == 2)
                out.owned = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            else
                out.owned = std::make_unique<btCapsuleShape>(r, cylinder);
            out.volume = 3.14159265f * r * r * cylinder + 4.18879f * r * r * r;
            break;
        }
        case ShapeDesc::Kind::Mesh: {
            if (!d.mesh || d.mesh->triangleCount() == 0) {
                out.problem = "the mesh has no triangles";
                return out;
            }
            const TriangleMesh& mesh = *d.mesh;
            Vector3 ext = Vector3::Scale(mesh.boundsMax() - mesh.boundsMin(), s);
            // The volume of the scaled bounding box, an upper estimate for the mesh itself.
            out.volume = ext.x * ext.y * ext.z;
            if (d.convex) {
                auto hull = std::make_unique<btConvexHullShape>();
                // Passing false puts off the bounds update, which then runs once after the loop
                // instead of per vertex.
                for (const Vector3& v : mesh.vertices()) hull->addPoint(ToBt(v), false);
                hull->recalcLocalAabb();
                hull->setLocalScaling(ToBt(lossyScale));
                hull->setMargin(kMeshMargin);
                out.owned = std::move(hull);
                break;
            }
            out.concave = true;
            btBvhTriangleMeshShape* bvh = mesh.shapeCache().Bvh(mesh);
            if (!bvh) {
                out.problem = "the mesh has no triangles";
                return out;
            }
            // Returns before the last lines, which would overwrite the shared shape with the null
            // in owned.
            if (lossyScale == Vector3::one()) {
                out.shape = bvh;
                return out;
            }
            // The wrapper refers to the cached BVH without owning it, so the mesh's cache must
            // outlive this shape.
            out.owned = std::make_unique<btScaledBvhTriangleMeshShape>(bvh, ToBt(lossyScale));
            break;
        }
    }
    out.shape = out.owned.get();
    return out;
}

}  // namespace engine::detail

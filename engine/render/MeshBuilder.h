#pragma once
// Builds meshes in code from simple shapes, the way every vehicle, character,
// building and prop of the game is made. Shapes are added in the builder's
// current transform and colour; Build() hands out the finished Mesh. Faces
// are flat-shaded (bevels and hard edges carry the look) except round sides.
// Front faces are clockwise on screen (the renderer's convention): the outward
// normal of a triangle (a, b, c) is Cross(b - a, c - a).
#include <string>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector2.h"
#include "engine/render/Color.h"
#include "engine/render/Mesh.h"

namespace engine {

enum class Axis { X, Y, Z };

class MeshBuilder {
public:
    MeshBuilder& SetColor(const Color& c) {
        color_ = c.ToRGBA8();
        return *this;
    }
    // Applied to every shape added after it (positions and normals).
    MeshBuilder& SetTransform(const Matrix4x4& m);

    void Box(const Vector3& center, const Vector3& size);
    // A box whose edges are chamfered by `bevel` metres (clamped to a third of the smallest side).
    void BevelledBox(const Vector3& center, const Vector3& size, float bevel);
    // Round sides with smooth normals, flat caps. `segments` is clamped to [3, 64].
    void Cylinder(const Vector3& center, float radius, float height, int segments = 16, Axis axis = Axis::Y);
    // A ramp over a size.x by size.z base: height 0 at -Z rising to size.y at +Z.
    void Wedge(const Vector3& center, const Vector3& size);
    void Sphere(const Vector3& center, float radius, int segments = 16);
    // Upright capsule; `height` is the full height including both caps.
    void Capsule(const Vector3& center, float radius, float height, int segments = 12);
    // Up-facing rectangle in XZ; uv spans [0, uvScale].
    void Plane(const Vector3& center, float sizeX, float sizeZ, Vector2 uvScale = {1, 1});
    // A prism over a simple polygon in XZ (either winding), from y = bottom to y = top.
    void Extrude(const std::vector<Vector2>& outline, float bottom, float top);
    // One flat face; the winding is chosen so that `outward` is its front.
    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& outward,
              Vector2 uv0 = {0, 0}, Vector2 uv1 = {1, 1});
    void Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outward);
    // Copies a mesh through a transform, multiplying its vertex colours by `tint`.
    void Append(const Mesh& mesh, const Matrix4x4& transform, const Color& tint = Color::white());

    size_t vertexCount() const { return positions_.size(); }
    MeshPtr Build(const std::string& name) const;
    void Clear();

    // One-shape shortcuts.
    static MeshPtr MakeBox(const Vector3& size, const Color& c = Color::white());
    static MeshPtr MakeBevelledBox(const Vector3& size, float bevel, const Color& c = Color::white());
    static MeshPtr MakeCylinder(float radius, float height, int segments = 16,
                                const Color& c = Color::white());
    static MeshPtr MakeSphere(float radius, int segments = 16, const Color& c = Color::white());
    static MeshPtr MakeCapsule(float radius, float height, const Color& c = Color::white());
    static MeshPtr MakePlane(float sizeX, float sizeZ, const Color& c = Color::white(),
                             Vector2 uvScale = {1, 1});
    static MeshPtr MakeWedge(const Vector3& size, const Color& c = Color::white());

private:
    uint32_t AddVertex(const Vector3& p, const Vector3& n, Vector2 uv);
    void AddTriangleOriented(uint32_t a, uint32_t b, uint32_t c, const Vector3& outward);

    Matrix4x4 transform_;
    Matrix4x4 normalTransform_;
    uint32_t color_ = 0xFFFFFFFFu;
    std::vector<Vector3> positions_, normals_;
    std::vector<Vector2> uvs_;
    std::vector<uint32_t> colors_, indices_;
};

}  // namespace engine

/*
 * Turns shape calls into parallel vertex arrays and one index list, then copies them into a Mesh.
 * Shapes work out their points in builder space and hand them to Quad, Triangle or AddVertex;
 * AddVertex applies the transform and stores the current colour, and AddTriangleOriented picks the
 * winding from an outward direction. Append instead writes the arrays itself from an existing
 * mesh. Colour and transform therefore have to be set before the shape they are meant for.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Direction of the inverse-transpose for normals (exact for rotation times scale).
Matrix4x4 NormalMatrix(const Matrix4x4& m) {
    // Dividing by the scale keeps normals perpendicular: under scale (2, 1, 1) a normal along (1,
    // 1, 0) becomes (0.5, 1, 0). Length is not kept, so users normalise the result or look only at
    // a sign.
    Matrix4x4 n = m.inverse().transpose();
    n.at(0, 3) = n.at(1, 3) = n.at(2, 3) = 0;
    return n;
}

Vector3 FaceNormal(const Vector3& a, const Vector3& b, const Vector3& c) {
    return Vector3::Cross(b - a, c - a);
}

// Shoelace sum, positive for counter-clockwise: the unit square (0,0), (1,0), (1,1), (0,1) sums 0
// + 1 + 1 + 0 = 2 and gives 1, reversed -1. Extrude needs only the sign.
float SignedArea(const std::vector<Vector2>& poly) {
    float area = 0;
    for (size_t i = 0, n = poly.size(); i < n; ++i) {
        const Vector2& p = poly[i];
        const Vector2& q = poly[(i + 1) % n];
        area += p.x * q.y - q.x * p.y;
    }
    return area * 0.5f;
}

bool PointInTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    auto cross = [](Vector2 o, Vector2 u, Vector2 v) {
        return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x);
    };
    float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    // Outside means the three edge tests disagree in sign, so either winding works and a point
    // exactly on an edge counts as inside.
    bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// Ear clipping of a simple counter-clockwise polygon; returns index triples.
std::vector<int> Triangulate(const std::vector<Vector2>& poly) {
    // idx is the outline still to be cut, as positions in poly. Each clip emits one triangle and
    // drops one corner, and the closing fan covers the rest, so six points give four triangles.
    std::vector<int> idx(poly.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
    std::vector<int> out;
    size_t guard = 0;
    while (idx.size() > 3 && guard++ < poly.size() * poly.size()) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            int ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
            Vector2 a = poly[ia], b = poly[ib], c = poly[ic];
            float convex = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            if (convex <= 1e-9f) continue;
            bool inside = false;
            // A remaining corner in or on the ear blocks it. In the L (0,0), (2,0), (2,1), (1,1),
            // (1,2), (0,2), corner 0 is refused because (1,1) lies on the line from (0,2) to
            // (2,0); corner 1 is then clipped as (0, 1, 2).
            for (int j : idx)
                if (j != ia && j != ib && j != ic && PointInTriangle(poly[j], a, b, c)) {
                    inside = true;
                    break;
                }
            if (inside) continue;
            out.insert(out.end(), {ia, ib, ic});
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // degenerate outline: fan the rest
    }
    for (size_t i = 1; i + 1 < idx.size(); ++i) out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
    return out;
}

}  // namespace

MeshBuilder& MeshBuilder::SetTransform(const Matrix4x4& m) {
    // Both matrices must change together, since AddVertex moves positions with one and normals
    // with the other. Vertices already stored stay as they are.
    transform_ = m;
    normalTransform_ = NormalMatrix(m);
    return *this;
}

uint32_t MeshBuilder::AddVertex(const Vector3& p, const Vector3& n, Vector2 uv) {
    // The four vertex arrays grow in step, so one index is valid in all of them; Append keeps the
    // same rule.
    positions_.push_back(transform_.MultiplyPoint3x4(p));
    normals_.push_back(normalTransform_.MultiplyVector(n).normalized());
    uvs_.push_back(uv);
    colors_.push_back(color_);
    return static_cast<uint32_t>(positions_.size() - 1);
}

// Swapping b and c reverses the face normal, so shapes need not care which way their corners run.
// This holds under a mirroring transform too, because both directions are measured after it. A
// zero-area triangle gives a dot of 0 and keeps the given order.
void MeshBuilder::AddTriangleOriented(uint32_t a, uint32_t b, uint32_t c, const Vector3& outward) {
    // outward is in builder space; compare in output space.
    Vector3 n = FaceNormal(positions_[a], positions_[b], positions_[c]);
    Vector3 o = normalTransform_.MultiplyVector(outward);
    if (Vector3::Dot(n, o) < 0)
        indices_.insert(indices_.end(), {a, c, b});
    else
        indices_.insert(indices_.end(), {a, b, c});
}

// Corners must follow the rim, in either direction: the split runs along a-c, so a crossed order
// would fold the face. The four vertices are not shared with other faces, which keeps the shading
// flat.
void MeshBuilder::Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                       const Vector3& outward, Vector2 uv0, Vector2 uv1) {
    Vector3 n = outward.normalized();
    uint32_t ia = AddVertex(a, n, {uv0.x, uv0.y});
    uint32_t ib = AddVertex(b, n, {uv1.x, uv0.y});
    uint32_t ic = AddVertex(c, n, {uv1.x, uv1.y});
    uint32_t id = AddVertex(d, n, {uv0.x, uv1.y});
    AddTriangleOriented(ia, ib, ic, n);
    AddTriangleOriented(ia, ic, id, n);
}

void MeshBuilder::Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outward) {
    Vector3 n = outward.normalized();
    uint32_t ia = AddVertex(a, n, {0, 0}), ib = AddVertex(b, n, {1, 0}), ic = AddVertex(c, n, {0, 1});
    AddTriangleOriented(ia, ib, ic, n);
}

void MeshBuilder::Box(const Vector3& center, const Vector3& size) {
    Vector3 h = size * 0.5f;
    auto P = [&](float x, float y, float z) { return center + Vector3{x * h.x, y * h.y, z * h.z}; };
    Quad(P(-1, -1, 1), P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1), {0, 0, 1});       // +Z
    Quad(P(1, -1, -1), P(-1, -1, -1), P(-1, 1, -1), P(1, 1, -1), {0, 0, -1});  // -Z
    Quad(P(1, -1, 1), P(1, -1, -1), P(1, 1, -1), P(1, 1, 1), {1, 0, 0});       // +X
    Quad(P(-1, -1, -1), P(-1, -1, 1), P(-1, 1, 1), P(-1, 1, -1), {-1, 0, 0});  // -X
    Quad(P(-1, 1, 1), P(1, 1, 1), P(1, 1, -1), P(-1, 1, -1), {0, 1, 0});       // +Y
    Quad(P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1), P(-1, -1, 1), {0, -1, 0});  // -Y
}

void MeshBuilder::BevelledBox(const Vector3& center, const Vector3& size, float bevel) {
    float smallest = std::min({size.x, size.y, size.z});
    // The limit leaves every face at least a third of its side: size (3, 6, 9) with bevel 2 is
    // clamped to 1, so h is (1.5, 3, 4.5) and in is (0.5, 2, 3.5).
    bevel = std::clamp(bevel, 0.0f, smallest / 3.0f);
    // Without a real bevel the strips and corner triangles would have next to no area, so a plain
    // box of 24 vertices replaces the 96.
    if (bevel <= 1e-4f) {
        Box(center, size);
        return;
    }
    Vector3 h = size * 0.5f;
    Vector3 in = h - Vector3{bevel, bevel, bevel};
    // The 26 directions of a cube's faces, edges and corners: each gets a flat face.
    // Faces (6): inset rectangles; edges (12): chamfer strips; corners (8): triangles.
    auto corner = [&](int sx, int sy, int sz, int axis) {
        // Point of corner (sx,sy,sz) pushed out along one axis.
        Vector3 p{sx * in.x, sy * in.y, sz * in.z};
        // Each box corner becomes three points, one per axis. Faces, strips and corner triangles
        // all take their points from here, so their borders match exactly and the surface closes.
        if (axis == 0) p.x = sx * h.x;
        if (axis == 1) p.y = sy * h.y;
        if (axis == 2) p.z = sz * h.z;
        return center + p;
    };
    // Main faces.
    for (int axis = 0; axis < 3; ++axis)
        for (int s = -1; s <= 1; s += 2) {
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            Vector3 n;
            n[axis] = static_cast<float>(s);
            Vector3 pts[4];
            int su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                int sign[3];
                sign[axis] = s;
                sign[u] = su[k];
                sign[v] = sv[k];
                pts[k] = corner(sign[0], sign[1], sign[2], axis);
            }
            Quad(pts[0], pts[1], pts[2], pts[3], n);
        }
    // Edge chamfers: between the faces of axes a and b, along the third axis c.
    for (int c = 0; c < 3; ++c) {
        int a = (c + 1) % 3, b = (c + 2) % 3;
        for (int sa = -1; sa <= 1; sa += 2)
            for (int sb = -1; sb <= 1; sb += 2) {
                Vector3 n;
                n[a] = static_cast<float>(sa);
                n[b] = static_cast<float>(sb);
                int s0[3], s1[3];
                s0[a] = s1[a] = sa;
                s0[b] = s1[b] = sb;
                s0[c] = -1;
                s1[c] = 1;
                // p0 and p1 lie on face a, p2 and p3 on face b in reverse, which follows the rim
                // as Quad needs. For size (3, 6, 9), bevel 1, c = 2 and sa = sb = 1, p0 is (1.5,
                // 2, -3.5) and p3 is (0.5, 3, -3.5) from the center: a 45 degree slope, so (1, 1,
                // 0) is its exact direction.
                Vector3 p0 = corner(s0[0], s0[1], s0[2], a), p1 = corner(s1[0], s1[1], s1[2], a);
                Vector3 p2 = corner(s1[0], s1[1], s1[2], b), p3 = corner(s0[0], s0[1], s0[2], b);
                Quad(p0, p1, p2, p3, n.normalized());
            }
    }
    // Corner triangles.
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2)
            for (int sz = -1; sz <= 1; sz += 2)
                Triangle(corner(sx, sy, sz, 0), corner(sx, sy, sz, 1), corner(sx, sy, sz, 2),
                         Vector3{static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sz)});
}

void MeshBuilder::Cylinder(const Vector3& center, float radius, float height, int segments, Axis axis) {
    segments = std::clamp(segments, 3, 64);
    // Build around Y, then swap components for the other axes.
    auto orient = [axis](Vector3 v) {
        // Both swaps are rotations, not mirrors. The +Y end goes to +X for Axis::X but to -Z for
        // Axis::Z, which is where `top` then lies.
        if (axis == Axis::X) return Vector3{v.y, -v.x, v.z};
        if (axis == Axis::Z) return Vector3{v.x, v.z, -v.y};
        return v;
    };
    float hh = height * 0.5f;
    std::vector<uint32_t> bottom, top;
    // One column more than there are segments: the last falls on the first one's position, so that
    // u reaches 1 instead of running back to 0 across the final facet.
    for (int i = 0; i <= segments; ++i) {
        float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        Vector3 n{std::cos(a), 0, std::sin(a)};
        float u = static_cast<float>(i) / static_cast<float>(segments);
        bottom.push_back(AddVertex(center + orient(n * radius + Vector3{0, -hh, 0}), orient(n), {u, 0}));
        top.push_back(AddVertex(center + orient(n * radius + Vector3{0, hh, 0}), orient(n), {u, 1}));
    }
    for (int i = 0; i < segments; ++i) {
        Vector3 mid = orient(Vector3{std::cos((i + 0.5f) * 2 * Mathf::PI / segments), 0,
                                     std::sin((i + 0.5f) * 2 * Mathf::PI / segments)});
        AddTriangleOriented(bottom[i], bottom[i + 1], top[i + 1], mid);
        AddTriangleOriented(bottom[i], top[i + 1], top[i], mid);
    }
    for (int capSide = -1; capSide <= 1; capSide += 2) {
        Vector3 n = orient(Vector3{0, static_cast<float>(capSide), 0});
        // Caps need their own vertices, as normals here point along the axis and on the side
        // outwards. Their ring closes by modulo without a seam copy: 16 segments give 34 side and
        // 34 cap vertices.
        uint32_t c = AddVertex(center + orient(Vector3{0, capSide * hh, 0}), n, {0.5f, 0.5f});
        std::vector<uint32_t> ring;
        for (int i = 0; i < segments; ++i) {
            float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
            Vector3 p{std::cos(a) * radius, capSide * hh, std::sin(a) * radius};
            ring.push_back(
                AddVertex(center + orient(p), n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}));
        }
        for (int i = 0; i < segments; ++i) AddTriangleOriented(c, ring[i], ring[(i + 1) % segments], n);
    }
}

void MeshBuilder::Wedge(const Vector3& center, const Vector3& size) {
    Vector3 h = size * 0.5f;
    auto P = [&](float x, float y, float z) { return center + Vector3{x * h.x, y * h.y, z * h.z}; };
    // At right angles to the climb (0, size.y, size.z): size (2, 3, 4) gives (0, 0.8, -0.6), up
    // and towards the low end.
    Vector3 slope = Vector3{0, size.z, -size.y}.normalized();
    Quad(P(-1, -1, -1), P(1, -1, -1), P(1, 1, 1), P(-1, 1, 1), slope);         // ramp surface
    Quad(P(-1, -1, 1), P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1), {0, 0, 1});       // back wall
    Quad(P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1), P(-1, -1, 1), {0, -1, 0});  // floor
    Triangle(P(1, -1, -1), P(1, -1, 1), P(1, 1, 1), {1, 0, 0});
    Triangle(P(-1, -1, -1), P(-1, -1, 1), P(-1, 1, 1), {-1, 0, 0});
}

void MeshBuilder::Sphere(const Vector3& center, float radius, int segments) {
    segments = std::clamp(segments, 4, 64);
    // phi covers half a turn and theta a full one, so half as many rings keep the steps alike: 16
    // segments give 8 rings and 9 * 17 = 153 vertices.
    int rings = std::max(2, segments / 2);
    std::vector<uint32_t> grid;
    for (int r = 0; r <= rings; ++r) {
        float phi = Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);  // 0 at top
        for (int s = 0; s <= segments; ++s) {
            float theta = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            Vector3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            grid.push_back(
                AddVertex(center + n * radius, n,
                          {static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings}));
        }
    }
    int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            uint32_t a = grid[r * row + s], b = grid[r * row + s + 1];
            uint32_t c = grid[(r + 1) * row + s + 1], d = grid[(r + 1) * row + s];
            float theta = 2.0f * Mathf::PI * (s + 0.5f) / segments;
            float phi = Mathf::PI * (r + 0.5f) / rings;
            Vector3 out{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            // In the first ring a and b are both the top pole, in the last c and d both the bottom
            // one. The triangle using such a pair has no area and is left out: 16 segments give
            // 224 triangles, not 256.
            if (r != 0) AddTriangleOriented(a, b, c, out);
            if (r != rings - 1) AddTriangleOriented(a, c, d, out);
        }
}

void MeshBuilder::Capsule(const Vector3& center, float radius, float height, int segments) {
    segments = std::clamp(segments, 4, 64);
    // Raising a height too small for the two caps keeps `half` from going negative; at exactly 2 *
    // radius the shape is a sphere.
    height = std::max(height, 2 * radius);
    float half = height * 0.5f - radius;  // half length of the straight part
    int rings = std::max(2, segments / 2);
    // An even count puts a ring right on the equator, where the halves part: 6 segments give 3
    // rings, raised to 4.
    if (rings % 2) ++rings;
    std::vector<uint32_t> grid;
    // Rings from the top pole down; the upper hemisphere is lifted by +half, the lower by -half,
    // with the equator duplicated so the straight part gets its own band.
    std::vector<std::pair<float, float>> bands;  // (phi, y offset)
    // With 12 segments rings is 6, so r runs 0 to 3, then 3 to 6: eight rows, the fourth and fifth
    // both at phi = PI / 2. For radius 0.5 and height 2 those two sit at y = 0.5 and -0.5 from the
    // center.
    for (int r = 0; r <= rings / 2; ++r) bands.push_back({Mathf::PI * r / rings, half});
    for (int r = rings / 2; r <= rings; ++r) bands.push_back({Mathf::PI * r / rings, -half});
    for (auto [phi, offset] : bands)
        for (int s = 0; s <= segments; ++s) {
            float theta = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            Vector3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            grid.push_back(AddVertex(center + n * radius + Vector3{0, offset, 0}, n, {0, 0}));
        }
    int row = segments + 1;
    int bandCount = static_cast<int>(bands.size());
    for (int r = 0; r + 1 < bandCount; ++r)
        for (int s = 0; s < segments; ++s) {
            uint32_t a = grid[r * row + s], b = grid[r * row + s + 1];
            uint32_t c = grid[(r + 1) * row + s + 1], d = grid[(r + 1) * row + s];
            float theta = 2.0f * Mathf::PI * (s + 0.5f) / segments;
            float phi = (bands[r].first + bands[r + 1].first) * 0.5f;
            Vector3 out{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            if (r != 0) AddTriangleOriented(a, b, c, out);
            if (r != bandCount - 2) AddTriangleOriented(a, c, d, out);
        }
}

void MeshBuilder::Plane(const Vector3& center, float sizeX, float sizeZ, Vector2 uvScale) {
    float hx = sizeX * 0.5f, hz = sizeZ * 0.5f;
    Quad(center + Vector3{-hx, 0, -hz}, center + Vector3{hx, 0, -hz}, center + Vector3{hx, 0, hz},
         center + Vector3{-hx, 0, hz}, {0, 1, 0}, {0, 0}, uvScale);
}

void MeshBuilder::Extrude(const std::vector<Vector2>& outline, float bottom, float top) {
    if (outline.size() < 3) return;
    // Copied because a clockwise outline gets reversed: Triangulate and the wall directions below
    // both rely on counter-clockwise order.
    std::vector<Vector2> poly = outline;
    if (SignedArea(poly) < 0) std::reverse(poly.begin(), poly.end());  // counter-clockwise in (x, z)
    const size_t n = poly.size();
    float perimeter = 0;
    for (size_t i = 0; i < n; ++i) {
        Vector2 p = poly[i], q = poly[(i + 1) % n];
        Vector2 e = q - p;
        // Counter-clockwise in (x, z): the outside is to the right of the edge, (e.z, -e.x).
        Vector3 out{e.y, 0, -e.x};
        float len = e.magnitude();
        // u runs on from wall to wall in outline units and v is the height itself, so a texture
        // keeps one scale: a 4 by 3 rectangle starting on a long side gets u ranges 0-4, 4-7, 7-11
        // and 11-14.
        Quad({p.x, bottom, p.y}, {q.x, bottom, q.y}, {q.x, top, q.y}, {p.x, top, p.y}, out,
             {perimeter, bottom}, {perimeter + len, top});
        perimeter += len;
    }
    // One triangulation serves both caps, as it holds positions in poly and ids is filled in that
    // order. The cap at `top` faces up, so top has to be the higher value.
    std::vector<int> tris = Triangulate(poly);
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap ? top : bottom;
        Vector3 nrm{0, cap ? 1.0f : -1.0f, 0};
        std::vector<uint32_t> ids;
        for (const Vector2& p : poly) ids.push_back(AddVertex({p.x, y, p.y}, nrm, {p.x, p.y}));
        for (size_t t = 0; t + 2 < tris.size(); t += 3)
            AddTriangleOriented(ids[tris[t]], ids[tris[t + 1]], ids[tris[t + 2]], nrm);
    }
}

void MeshBuilder::Append(const Mesh& mesh, const Matrix4x4& m, const Color& tint) {
    // m acts first, the builder's transform after it. The builder's colour plays no part here,
    // only `tint`.
    Matrix4x4 full = transform_ * m;
    Matrix4x4 nm = NormalMatrix(full);
    uint32_t base = static_cast<uint32_t>(positions_.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        positions_.push_back(full.MultiplyPoint3x4(mesh.vertices[i]));
        Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
        normals_.push_back(nm.MultiplyVector(n).normalized());
        uvs_.push_back(i < mesh.uv.size() ? mesh.uv[i] : Vector2{});
        Color c = i < mesh.colors.size() ? Color::FromRGBA8(mesh.colors[i]) : Color::white();
        colors_.push_back((c * tint).ToRGBA8());
    }
    // A mirroring transform flips the winding; keep the fronts outside.
    Vector3 c0{full.at(0, 0), full.at(1, 0), full.at(2, 0)}, c1{full.at(0, 1), full.at(1, 1), full.at(2, 1)},
        c2{full.at(0, 2), full.at(1, 2), full.at(2, 2)};
    // Sign of the 3x3 part's determinant: scale (-1, 1, 1) gives Cross(c0, c1) = (0, 0, -1) and a
    // dot of -1. There is no outward direction to test against here, unlike in the shapes.
    bool mirrored = Vector3::Dot(Vector3::Cross(c0, c1), c2) < 0;
    const size_t count = mesh.triangles.size() - mesh.triangles.size() % 3;
    for (size_t i = 0; i < count; i += 3) {
        uint32_t a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
        // Checked before base is added, since a shifted index could land on another shape's
        // vertex.
        if (a >= mesh.vertices.size() || b >= mesh.vertices.size() || c >= mesh.vertices.size()) continue;
        if (mirrored) std::swap(b, c);
        indices_.insert(indices_.end(), {base + a, base + b, base + c});
    }
}

// The arrays are copied, so the builder can go on adding or build again without touching this
// mesh.
MeshPtr MeshBuilder::Build(const std::string& name) const {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->vertices = positions_;
    mesh->normals = normals_;
    mesh->uv = uvs_;
    mesh->colors = colors_;
    mesh->triangles = indices_;
    mesh->MarkChanged();
    return mesh;
}

// Transform and colour stay as set and apply to whatever is added next.
void MeshBuilder::Clear() {
    positions_.clear();
    normals_.clear();
    uvs_.clear();
    colors_.clear();
    indices_.clear();
}

MeshPtr MeshBuilder::MakeBox(const Vector3& size, const Color& c) {
    MeshBuilder b;
    // The colour has to come first, because it is stored with each vertex as the shape adds it.
    b.SetColor(c).Box({}, size);
    return b.Build("Box");
}
MeshPtr MeshBuilder::MakeBevelledBox(const Vector3& size, float bevel, const Color& c) {
    MeshBuilder b;
    b.SetColor(c).BevelledBox({}, size, bevel);
    return b.Build("BevelledBox");
}
MeshPtr MeshBuilder::MakeCylinder(float radius, float height, int segments, const Color& c) {
    MeshBuilder b;
    b.SetColor(c).Cylinder({}, radius, height, segments);
    return b.Build("Cylinder");
}
MeshPtr MeshBuilder::MakeSphere(float radius, int segments, const Color& c) {
    MeshBuilder b;
    b.SetColor(c).Sphere({}, radius, segments);
    return b.Build("Sphere");
}
MeshPtr MeshBuilder::MakeCapsule(float radius, float height, const Color& c) {
    MeshBuilder b;
    b.SetColor(c).Capsule({}, radius, height);
    return b.Build("Capsule");
}
MeshPtr MeshBuilder::MakePlane(float sizeX, float sizeZ, const Color& c, Vector2 uvScale) {
    MeshBuilder b;
    b.SetColor(c).Plane({}, sizeX, sizeZ, uvScale);
    return b.Build("Plane");
}
MeshPtr MeshBuilder::MakeWedge(const Vector3& size, const Color& c) {
    MeshBuilder b;
    b.SetColor(c).Wedge({}, size);
    return b.Build("Wedge");
}

}  // namespace engine

#pragma once
// A built navigation mesh and the queries game code runs on it: snapping a
// point onto the mesh, straight paths and line-of-sight rays, each limited to a
// mask of areas. Made by NavMeshBuilder or NavMesh::Load and owned by whoever
// built it (the city); the one published with SetCurrent is the mesh agents
// walk on. Queries run on the main thread.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/nav/NavBuildInput.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

namespace detail {
struct NavMeshImpl;
}

// The result of SamplePosition and Raycast.
struct NavHit {
    Vector3 position;    // on the mesh, metres
    float distance = 0;  // from the query point (SamplePosition) or the ray start (Raycast), metres
    int mask = 0;        // 1 << area of the polygon at `position`
    bool hit = false;
};

class NavMesh {
public:
    // Area indices; a mask of areas is a sum of 1 << index.
    static constexpr int kWalkableArea = 0;  // pavements, plazas, crossings
    static constexpr int kRoadArea = 1;
    static constexpr int kMaxAreas = 16;
    static constexpr int kAllAreas = -1;  // mask of every area
    // Area id of an input triangle that blocks but is never walked on (buildings, props).
    static constexpr unsigned char kNotWalkable = 255;

    // Index of a named area ("Walkable", "Road"), or -1 for an unknown name.
    static int GetAreaFromName(std::string_view name);

    // The mesh agents walk on, or null. Publishing does not transfer ownership;
    // a mesh that is destroyed stops being current, so this never dangles.
    static NavMesh* Current();
    static void SetCurrent(NavMesh* mesh);

    explicit NavMesh(std::unique_ptr<detail::NavMeshImpl> impl);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Nearest point of the mesh, within `maxDistance` metres of `point`, on an
    // area in `areaMask`.
    bool SamplePosition(const Vector3& point, float maxDistance, int areaMask, NavHit& hit) const;
    // Straight path over areas in `areaMask`. Start and end snap onto the mesh
    // within 2 m sideways and 4 m up or down. True for a complete or partial path.
    bool CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) const;
    // Walks a straight line along the surface from `from` toward `to`. True when
    // an edge of the allowed areas blocks it (`hit` says where) or when `from` is
    // not on the mesh (hit.distance 0, hit.mask 0). False when the line is clear;
    // hit.position is then the end on the surface.
    bool Raycast(const Vector3& from, const Vector3& to, int areaMask, NavHit& hit) const;

    // Cost per metre of walking an area (default 1), for paths and agents.
    void SetAreaCost(int area, float cost);
    float GetAreaCost(int area) const;

    // A self-checking byte image; Load gives back a mesh with identical queries.
    std::vector<unsigned char> Serialize() const;
    // Null, with a log line saying why, when the bytes are not a whole, valid image.
    static std::unique_ptr<NavMesh> Load(std::span<const unsigned char> bytes);

    int tileCount() const;
    int polygonCount() const;
    // Content hash of the input this mesh was built from (names its cache file).
    std::uint64_t inputHash() const;
    const NavBuildSettings& settings() const;
    // Distinct for every mesh made in this process, so holders notice a swap.
    std::uint64_t serial() const { return serial_; }
    // Changes whenever an area cost changes.
    std::uint64_t costStamp() const { return costStamp_; }

    detail::NavMeshImpl& impl() const { return *impl_; }

private:
    std::unique_ptr<detail::NavMeshImpl> impl_;
    std::uint64_t serial_;
    std::uint64_t costStamp_ = 0;
};

}  // namespace engine

/*
 * Answers navigation queries by handing them to Detour and translating the results into engine
 * types. A query builds a filter from its area mask and the current area costs, snaps its points
 * to polygons or searches for them, then reads the answer back as a NavHit or a list of corners.
 * CalculatePath and Raycast write into scratch buffers held by the shared implementation object,
 * so even these const methods must not run at the same time on one mesh. Init has to succeed
 * before a query is made. Loading and saving go through the image functions, and a process-wide
 * pointer publishes one mesh without owning it.
 */
#include "engine/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <atomic>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/nav/detail/NavMeshFormat.h"
#include "engine/nav/detail/NavMeshImpl.h"

namespace engine {

namespace detail {

// The buffers get their full size once, so queries don't allocate them again. A corner takes three
// floats in cornerBuffer and one entry in cornerFlags.
NavMeshImpl::NavMeshImpl() {
    areaCosts.fill(1.0f);
    pathPolys.resize(kMaxPathPolys);
    cornerBuffer.resize(static_cast<size_t>(kMaxCorners) * 3);
    cornerFlags.resize(kMaxCorners);
}

// The query keeps a pointer to the mesh, so it goes first. Both calls accept null, which covers an
// Init that stopped halfway.
NavMeshImpl::~NavMeshImpl() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

// On failure `why` holds the reason and whatever was allocated stays with this object for the
// destructor to free.
bool NavMeshImpl::Init(const dtNavMeshParams& params, std::string& why) {
    mesh = dtAllocNavMesh();
    query = dtAllocNavMeshQuery();
    if (!mesh || !query) {
        why = "out of memory";
        return false;
    }
    if (dtStatusFailed(mesh->init(&params))) {
        why = "tiling parameters rejected (" + std::to_string(params.maxTiles) + " tiles of " +
              std::to_string(params.maxPolys) + " polygons)";
        return false;
    }
    if (dtStatusFailed(query->init(mesh, kQueryNodes))) {
        why = "query set-up failed";
        return false;
    }
    return true;
}

// The mask's low 16 bits become the include flags, and Detour admits a polygon when its own flags
// share a bit with them. The mask -1 turns into 0xffff and so admits all 16 areas. Costs are
// copied in here, so a filter made earlier doesn't see a later cost change.
void NavMeshImpl::FillFilter(dtQueryFilter& filter, int areaMask) const {
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    filter.setExcludeFlags(0);
    for (int a = 0; a < NavMesh::kMaxAreas; ++a)
        filter.setAreaCost(a, areaCosts[static_cast<size_t>(a)] * kCostScale);
}

dtQueryFilter NavMeshImpl::MakeFilter(int areaMask) const {
    dtQueryFilter filter;
    FillFilter(filter, areaMask);
    return filter;
}

}  // namespace detail

namespace {

NavMesh* g_current = nullptr;
// Starts at 1, so a holder can use 0 for "no mesh seen yet".
std::atomic<std::uint64_t> g_nextSerial{1};

// The position in this table is the area index, so the order must match kWalkableArea (0) and
// kRoadArea (1).
constexpr const char* kAreaNames[] = {"Walkable", "Road"};

// Detour takes points as three consecutive floats; this relies on x, y and z lying next to each
// other in Vector3.
const float* F(const Vector3& v) { return &v.x; }
Vector3 V(const float* f) { return {f[0], f[1], f[2]}; }

// Gives a one-bit mask, for example 2 for a polygon of area 1, or 0 when the reference is no
// longer valid.
int AreaMaskOf(const dtNavMesh& mesh, dtPolyRef ref) {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(mesh.getTileAndPolyByRef(ref, &tile, &poly))) return 0;
    return 1 << poly->getArea();
}

// Keeps the polygon whose closest point is nearest in 3-D to the centre.
class NearestPoint : public dtPolyQuery {
public:
    // The best distance starts at the limit itself, so a polygon farther away is never kept and
    // `best` stays 0. With a limit of 2 m, a point at squared distance 4 still counts and one at
    // 4.1 does not. The centre is held by pointer and must outlive this object.
    NearestPoint(const dtNavMeshQuery& query, const float* center, float maxDistance)
        : query_(query), center_(center), bestSq_(maxDistance * maxDistance) {}
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float pt[3];
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], center_, pt, nullptr))) continue;
            const float d = dtVdistSqr(center_, pt);
            if (d <= bestSq_) {
                bestSq_ = d;
                best = refs[i];
                dtVcopy(point, pt);
            }
        }
    }
    dtPolyRef best = 0;
    float point[3] = {0, 0, 0};
    float bestSq() const { return bestSq_; }

private:
    const dtNavMeshQuery& query_;
    const float* center_;
    float bestSq_;
};

}  // namespace

int NavMesh::GetAreaFromName(std::string_view name) {
    for (int i = 0; i < static_cast<int>(std::size(kAreaNames)); ++i)
        if (name == kAreaNames[i]) return i;
    return -1;
}

NavMesh* NavMesh::Current() { return g_current; }
void NavMesh::SetCurrent(NavMesh* mesh) { g_current = mesh; }

NavMesh::NavMesh(std::unique_ptr<detail::NavMeshImpl> impl)
    : impl_(std::move(impl)), serial_(g_nextSerial++) {}

// Only the current mesh clears the pointer, so destroying an old mesh after its replacement was
// published leaves the replacement in place.
NavMesh::~NavMesh() {
    if (g_current == this) g_current = nullptr;
}

bool NavMesh::SamplePosition(const Vector3& point, float maxDistance, int areaMask, NavHit& hit) const {
    hit = NavHit{};
    hit.position = point;
    // The negated comparison also turns away a NaN distance. On this path `hit` keeps the query
    // point and distance 0.
    if (!(maxDistance >= 0) || !std::isfinite(maxDistance) || areaMask == 0 || !std::isfinite(point.x) ||
        !std::isfinite(point.y) || !std::isfinite(point.z))
        return false;
    const dtQueryFilter filter = impl_->MakeFilter(areaMask);
    // These are half-sizes of a box, whose corners lie farther off than maxDistance: about 3.46 m
    // for a limit of 2 m. NearestPoint cuts the candidates down to the sphere.
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    NearestPoint nearest(*impl_->query, F(point), maxDistance);
    impl_->query->queryPolygons(F(point), extents, &filter, &nearest);
    if (!nearest.best) return false;
    hit.position = V(nearest.point);
    hit.distance = std::sqrt(nearest.bestSq());
    hit.mask = AreaMaskOf(*impl_->mesh, nearest.best);
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) const {
    path.Clear();
    if (areaMask == 0) return false;
    detail::NavMeshImpl& m = *impl_;
    const dtQueryFilter filter = m.MakeFilter(areaMask);
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    // A reference stays 0 when no allowed polygon lies within the snap box, which ends the query
    // below.
    m.query->findNearestPoly(F(from), detail::kSnapExtents, &filter, &startRef, start);
    m.query->findNearestPoly(F(to), detail::kSnapExtents, &filter, &endRef, end);
    if (!startRef || !endRef) return false;

    int count = 0;
    const dtStatus found = m.query->findPath(startRef, endRef, start, end, &filter, m.pathPolys.data(),
                                             &count, detail::kMaxPathPolys);
    if (dtStatusFailed(found) || count == 0) return false;
    // When the goal can't be reached, Detour still succeeds and returns the way to the polygon it
    // found nearest to the goal. A last polygon other than endRef reveals that case.
    bool partial =
        m.pathPolys[static_cast<size_t>(count - 1)] != endRef || dtStatusDetail(found, DT_PARTIAL_RESULT);
    float target[3];
    dtVcopy(target, end);
    // The corners must end inside the polygons found, so a partial path aims for the point of its
    // last polygon closest to the wanted end.
    if (m.pathPolys[static_cast<size_t>(count - 1)] != endRef)
        m.query->closestPointOnPoly(m.pathPolys[static_cast<size_t>(count - 1)], end, target, nullptr);

    int corners = 0;
    const dtStatus straight =
        m.query->findStraightPath(start, target, m.pathPolys.data(), count, m.cornerBuffer.data(),
                                  m.cornerFlags.data(), nullptr, &corners, detail::kMaxCorners);
    if (dtStatusFailed(straight) || corners == 0) return false;
    // The corner buffer filled up before the target: the corners so far are a valid start of the
    // path, so it is reported as partial.
    if (dtStatusDetail(straight, DT_BUFFER_TOO_SMALL)) partial = true;
    path.corners.resize(static_cast<size_t>(corners));
    for (int i = 0; i < corners; ++i)
        path.corners[static_cast<size_t>(i)] = V(&m.cornerBuffer[static_cast<size_t>(i) * 3]);
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return true;
}

bool NavMesh::Raycast(const Vector3& from, const Vector3& to, int areaMask, NavHit& hit) const {
    hit = NavHit{};
    hit.position = from;
    detail::NavMeshImpl& m = *impl_;
    const dtQueryFilter filter = m.MakeFilter(areaMask);
    dtPolyRef startRef = 0;
    float start[3];
    if (areaMask != 0) m.query->findNearestPoly(F(from), detail::kSnapExtents, &filter, &startRef, start);
    // Off the mesh, or with an empty mask, the ray counts as blocked at `from`, with distance and
    // mask still 0.
    if (!startRef) return true;

    dtRaycastHit ray{};
    ray.path = m.pathPolys.data();
    ray.maxPath = detail::kMaxPathPolys;
    if (dtStatusFailed(m.query->raycast(startRef, start, F(to), &filter, 0, &ray)) || ray.pathCount == 0)
        return true;
    // Detour reports t as a fraction of the ray, or a huge value when no wall was met. For a 10 m
    // ray, t = 0.4 is a wall 4 m along.
    const bool blocked = ray.t <= 1.0f;
    float pos[3];
    if (blocked)
        dtVlerp(pos, start, F(to), ray.t);
    else
        dtVcopy(pos, F(to));
    const dtPolyRef last = ray.path[ray.pathCount - 1];
    // The ray runs in the plane; put the point back on the surface.
    float height = pos[1];
    // If the height lookup fails, the point keeps the height it had on the ray. The distance below
    // is measured on X and Z only.
    if (dtStatusSucceed(m.query->getPolyHeight(last, pos, &height))) pos[1] = height;
    hit.position = V(pos);
    hit.distance = dtVdist2D(start, pos);
    hit.mask = AreaMaskOf(*m.mesh, last);
    hit.hit = blocked;
    return blocked;
}

void NavMesh::SetAreaCost(int area, float cost) {
    // Written as a negated comparison so that a NaN cost is refused too. A refused call leaves the
    // cost and the stamp as they were.
    if (area < 0 || area >= kMaxAreas || !(cost >= 1.0f) || !std::isfinite(cost)) {
        Debug::LogWarning("nav: area cost " + std::to_string(cost) + " for area " + std::to_string(area) +
                          " ignored (areas 0 to 15, costs 1 or more)");
        return;
    }
    impl_->areaCosts[static_cast<size_t>(area)] = cost;
    ++costStamp_;
}

float NavMesh::GetAreaCost(int area) const {
    return area >= 0 && area < kMaxAreas ? impl_->areaCosts[static_cast<size_t>(area)] : 1.0f;
}

std::vector<unsigned char> NavMesh::Serialize() const { return detail::WriteImage(*impl_); }

std::unique_ptr<NavMesh> NavMesh::Load(std::span<const unsigned char> bytes) {
    std::string why;
    std::unique_ptr<detail::NavMeshImpl> impl = detail::ReadImage(bytes, why);
    if (!impl) {
        Debug::LogWarning("nav: navigation mesh data rejected: " + why);
        return nullptr;
    }
    return std::make_unique<NavMesh>(std::move(impl));
}

int NavMesh::tileCount() const {
    int n = 0;
    const dtNavMesh* mesh = impl_->mesh;
    // getMaxTiles counts slots, not tiles; a slot without a header is empty.
    for (int i = 0; i < mesh->getMaxTiles(); ++i)
        if (const dtMeshTile* t = mesh->getTile(i); t && t->header) ++n;
    return n;
}

int NavMesh::polygonCount() const {
    int n = 0;
    const dtNavMesh* mesh = impl_->mesh;
    for (int i = 0; i < mesh->getMaxTiles(); ++i)
        if (const dtMeshTile* t = mesh->getTile(i); t && t->header) n += t->header->polyCount;
    return n;
}

std::uint64_t NavMesh::inputHash() const { return impl_->inputHash; }
const NavBuildSettings& NavMesh::settings() const { return impl_->settings; }

}  // namespace engine

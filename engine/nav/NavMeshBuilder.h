#pragma once
// Turns a NavBuildInput into a NavMesh. The input is cut into square tiles
// that build in parallel on worker threads and join into one mesh, so a city
// of a square kilometre builds in seconds. Stateless; Build may run on any
// thread (publish the result with NavMesh::SetCurrent on the main thread).
#include <cstdint>
#include <memory>

#include "engine/nav/NavBuildInput.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavMeshBuilder {
public:
    // Null, with a log line naming the fault, for malformed input (index out of
    // range, counts that disagree, unknown area, non-finite vertex, bad
    // settings). Input with nothing walkable gives an empty mesh.
    static std::unique_ptr<NavMesh> Build(const NavBuildInput& input);
    // Hash of everything that shapes the mesh: geometry, areas, settings (not
    // the thread count) and the builder's own version.
    static std::uint64_t ContentHash(const NavBuildInput& input);
};

}  // namespace engine

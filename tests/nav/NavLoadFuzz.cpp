// Fuzz target: navigation-mesh cache bytes are outside input (a file in the data folder).
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/Debug.h"
#include "engine/core/Vector3.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Debug::SetQuiet(true);
    auto mesh = engine::NavMesh::Load(std::span<const unsigned char>(data, size));
    if (mesh) {
        // A mesh that loads must also answer queries safely.
        engine::NavMeshPath path;
        mesh->CalculatePath({0, 0, 0}, {50, 0, 50}, -1, path);
    }
    return 0;
}

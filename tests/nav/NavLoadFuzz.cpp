// Fuzz target: navigation-mesh cache bytes are outside input (a file in the data folder).
//
// The image carries a checksum of its payload, so bytes mutated at random
// would almost all stop at the checksum. The mutator re-seals every mutant, as
// an editor of the file would, so the fuzzer reaches the tiling and tile checks
// behind it. `--seed-corpus=DIR` writes a real image (the test crossroads) into
// DIR first, so the search starts from a valid mesh.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "NavTestCity.h"
#include "engine/core/Debug.h"
#include "engine/core/Vector3.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/detail/NavLayout.h"
#include "engine/nav/detail/NavMeshFormat.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

const engine::NavBuildInput& City() {
    static const engine::NavBuildInput city = navtest::MakeCity();
    return city;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    engine::Debug::SetQuiet(true);
    const std::string flag = "--seed-corpus=";
    for (int i = 1; i < *argc; ++i) {
        const std::string arg = (*argv)[i];
        if (!arg.starts_with(flag)) continue;
        std::unique_ptr<engine::NavMesh> mesh = engine::NavMeshBuilder::Build(City());
        if (!mesh) continue;
        const std::vector<unsigned char> image = mesh->Serialize();
        std::ofstream out(arg.substr(flag.size()) + "/crossroads.bin", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int) {
    size = LLVMFuzzerMutate(data, size, maxSize);
    std::vector<unsigned char> image(data, data + size);
    engine::detail::SealImage(image);
    std::memcpy(data, image.data(), size);
    return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto mesh = engine::NavMesh::Load(std::span<const unsigned char>(data, size));
    if (mesh) {
        // A mesh that loads must also answer queries safely, and be held against its input.
        engine::NavMeshPath path;
        mesh->CalculatePath({-45, 0, 0}, {0, 0, 45}, -1, path);
        engine::NavHit hit;
        mesh->SamplePosition({30, navtest::kKerb, 7}, 5, -1, hit);
        std::string why;
        if (auto layout = engine::detail::PlanLayout(City(), why))
            engine::detail::MatchesInput(mesh->impl(), City(), *layout, why);
    }
    return 0;
}

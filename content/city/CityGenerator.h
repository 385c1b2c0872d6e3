#pragma once
// Generates the taxi city under a scene's "Environment" root from a seed: a
// grid of two-lane roads with signals, pavements, kerbs and crossings, blocks
// of buildings and parks, a river with bridges, stations, customer spots,
// coins, road works, lane nodes for traffic, the play-area volume and the
// navigation mesh. Called once by the city scene builders (and the tests and
// bench); the same seed always gives the same city.
#include <cstdint>
#include <string>

#include "content/city/CityLayout.h"
#include "content/city/CityRoot.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavBuildInput.h"

namespace content {

struct CitySettings {
    static constexpr uint32_t kDefaultSeed = 20240611u;
    uint32_t seed = kDefaultSeed;
    bool night = false;
    bool navMesh = true;  // build or load the navigation mesh and make it current
    std::string
        navCacheFolder;  // empty: the user cache folder when the game runs with a data folder; else none
    int navThreads = 0;  // worker threads for a fresh build; 0 uses every core
};

class CityGenerator {
public:
    // Builds the city under `environmentRoot` (which must exist) and publishes
    // its layout and navigation mesh.
    const CityLayout& Build(engine::GameObject* environmentRoot, const CitySettings& settings = {});
    const CityLayout& layout() const;
    // The triangles the navigation mesh was (or would be) built from.
    const engine::NavBuildInput& navInput() const { return navInput_; }
    CityRoot* root() const { return root_.get(); }  // null once the city is unloaded

    // Geometry shared by the generator, the tests and traffic, metres.
    static constexpr float kRoadHalfWidth = 5.0f;  // two lanes of 5 m
    static constexpr float kLaneOffset = 2.5f;     // lane centre from the road centre (traffic keeps left)
    static constexpr float kPavement = 5.0f;
    static constexpr float kKerb = 0.15f;  // pavement top above the road

private:
    engine::Ref<CityRoot> root_;
    engine::NavBuildInput navInput_;
};

}  // namespace content

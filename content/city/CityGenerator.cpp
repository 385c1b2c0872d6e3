/*
 * Turns settings into a city in one pass: attaches a CityRoot, lets CityBuilder fill its layout
 * and the navigation input, obtains the mesh, then publishes. The returned reference points into
 * that CityRoot, so it is good only while the component lives.
 */
#include "content/city/CityGenerator.h"

#include "content/city/CityBuilder.h"
#include "content/city/CityRoot.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshCache.h"

namespace content {

using namespace engine;
using city_builder::CityBuilder;

const CityLayout& CityGenerator::Build(GameObject* environmentRoot, const CitySettings& settings) {
    // Static, so the reference returned on failure outlives the call.
    static CityLayout empty;
    if (!environmentRoot) {
        Debug::LogError("CityGenerator: no environment root");
        return empty;
    }
    root_ = environmentRoot->AddComponent<CityRoot>();
    // The member survives between calls; resetting it keeps an earlier city's input out of this
    // one.
    navInput_ = {};
    navInput_.settings.cellSize = 0.4f;
    navInput_.settings.tileSize = 128;
    navInput_.settings.threads = settings.navThreads;
    CityBuilder(environmentRoot, settings, root_->layout, navInput_).Run();
    if (settings.navMesh) {
        // The game (a data folder is set) keeps the mesh in the machine's cache
        // folder, so a fresh profile loads what any other profile built.
        std::string folder = settings.navCacheFolder;
        // An explicit folder wins, then the user folder, then the data path; with none, the mesh
        // is built without a cache.
        if (folder.empty() && !Application::persistentDataPath().empty()) {
            folder = NavMeshCache::UserFolder().string();
            if (folder.empty()) folder = Application::persistentDataPath();
        }
        if (folder.empty()) {
            root_->navMesh = NavMeshBuilder::Build(navInput_);
        } else {
            auto result = NavMeshCache::LoadOrBuild(navInput_, folder);
            root_->navMesh = std::move(result.mesh);
            root_->navLoadedFromCache = result.loadedFromCache;
        }
        if (!root_->navMesh) Debug::LogError("CityGenerator: the navigation mesh could not be built");
    }
    // Comes last, once layout and mesh are in place; a failed mesh is logged but doesn't stop it.
    root_->Publish();
    return root_->layout;
}

const CityLayout& CityGenerator::layout() const {
    static CityLayout empty;
    return root_ ? root_->layout : empty;
}

}  // namespace content

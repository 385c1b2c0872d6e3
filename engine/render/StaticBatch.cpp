/*
 * Merges the enabled, opaque renderers under a root into one mesh per ground region and material
 * key. A first pass sorts the renderers into groups and appends their geometry in root space; a
 * second pass turns each group of two or more into a child object and disables its sources.
 * Because sources are disabled only after everything is collected, the first pass sees an
 * unchanged hierarchy.
 */
#include "engine/render/StaticBatch.h"

#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/Debug.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

StaticBatchResult StaticBatch::Combine(GameObject* root, float regionSize, size_t maxVerticesPerSource) {
    StaticBatchResult result;
    if (!root) return result;
    // Written as a negated comparison so that NaN also falls back to 120, as do zero and negative
    // sizes.
    if (!(regionSize > 1.0f)) regionSize = 120.0f;
    struct Group {
        MaterialPtr material;
        bool castShadows = true;
        MeshBuilder builder;
        std::vector<MeshRenderer*> sources;
    };
    // (region x, region z, material look) -> group; std::map keeps the output order stable.
    std::map<std::tuple<int, int, uint64_t>, Group> groups;
    const Matrix4x4 toRoot = root->transform()->worldToLocalMatrix();
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
        if (!r->enabled() || r->isStaticBatch() || !r->sharedMaterial) continue;
        Mesh* mesh = r->mesh();
        if (!mesh || mesh->vertices.empty() || mesh->vertices.size() > maxVerticesPerSource) continue;
        if (r->sharedMaterial->transparent()) continue;  // blended surfaces are sorted per object
        Aabb b = r->worldBounds();
        Vector3 c = b.center();
        // Floor keeps cells equal in size across zero: with regions of 120, x = -10 gives cell -1,
        // while a plain cast would give 0 and merge it with x = 10.
        auto key =
            std::make_tuple(static_cast<int>(std::floor(c.x / regionSize)),
                            static_cast<int>(std::floor(c.z / regionSize)), r->sharedMaterial->BatchKey());
        Group& g = groups[key];
        if (!g.material) {
            // A clone, because the white set below would otherwise recolour each object that
            // shares the source material.
            g.material = r->sharedMaterial->Clone();
            g.material->name = "StaticBatch " + r->sharedMaterial->name;
            g.material->color = Color::white();  // colours are baked into the vertices
            g.castShadows = r->castShadows;
        }
        g.builder.Append(*mesh, toRoot * r->worldMatrix(), r->sharedMaterial->color);
        g.sources.push_back(r);
    }
    for (auto& [key, g] : groups) {
        // A lone renderer stays enabled and keeps drawing itself.
        if (g.sources.size() < 2) continue;  // nothing to gain
        GameObject* go = GameObject::Create("StaticBatch", root);
        auto* filter = go->AddComponent<MeshFilter>();
        filter->mesh = g.builder.Build("StaticBatch");
        auto* renderer = go->AddComponent<MeshRenderer>();
        // The flag makes a later Combine on the same root skip this renderer.
        renderer->staticBatch_ = true;
        renderer->sharedMaterial = g.material;
        renderer->castShadows = g.castShadows;
        result.vertices += filter->mesh->vertices.size();
        for (MeshRenderer* src : g.sources) src->SetEnabled(false);
        result.sourceRenderers += static_cast<int>(g.sources.size());
        ++result.batches;
    }
    Debug::Log("Render: merged " + std::to_string(result.sourceRenderers) + " static renderers under '" +
               root->name() + "' into " + std::to_string(result.batches) + " batches");
    return result;
}

}  // namespace engine

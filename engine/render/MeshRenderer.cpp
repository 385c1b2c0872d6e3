/*
 * Supplies a renderer's material, mesh, world matrix and bounds, and keeps it in the RenderWorld
 * list from OnEnable to OnDisable. Matrix and bounds are cached together and brought up to date by
 * Refresh whenever either is asked for.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/detail/RenderWorld.h"

namespace engine {

Material* MeshRenderer::material() {
    if (!ownsInstance_) {
        // The copy replaces sharedMaterial itself; SetMaterial clears the flag, so the next call
        // clones again.
        sharedMaterial = sharedMaterial ? sharedMaterial->Clone() : std::make_shared<Material>("Default");
        ownsInstance_ = true;
    }
    return sharedMaterial.get();
}

Mesh* MeshRenderer::mesh() {
    if (!filter_) filter_ = GetComponent<MeshFilter>();
    return filter_ ? filter_->mesh.get() : nullptr;
}

void MeshRenderer::Refresh() {
    Mesh* m = mesh();
    const Transform* t = transform();
    uint64_t id = m ? m->id() : 0, version = m ? m->version() : 0;
    // Swapping or changing the mesh has to renew the bounds even when the object has not moved.
    if (t->changeStamp() == stamp_ && id == meshId_ && version == meshVersion_) return;
    stamp_ = t->changeStamp();
    meshId_ = id;
    meshVersion_ = version;
    world_ = t->localToWorldMatrix();
    bounds_ = m ? m->bounds().Transformed(world_) : Aabb{};
}

Aabb MeshRenderer::worldBounds() {
    Refresh();
    return bounds_;
}

const Matrix4x4& MeshRenderer::worldMatrix() {
    Refresh();
    return world_;
}

void MeshRenderer::OnEnable() { detail::RenderWorld::Add(detail::RenderWorld::Get().renderers, this); }
void MeshRenderer::OnDisable() { detail::RenderWorld::Remove(detail::RenderWorld::Get().renderers, this); }

}  // namespace engine

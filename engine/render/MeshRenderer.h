#pragma once
// Draws the MeshFilter's mesh of its object with a material. Registered with
// the renderer while enabled and active. Renderers sharing a mesh and a
// material (up to its colour) are drawn as one instanced call; static city
// geometry is merged by StaticBatch into a few large renderers.
#include "engine/core/Component.h"
#include "engine/render/Aabb.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter;
class Mesh;

class MeshRenderer : public Component {
public:
    MaterialPtr sharedMaterial;
    bool castShadows = true;
    bool receiveShadows = true;
    // Metres from a perspective camera beyond which this renderer is not drawn (0:
    // only the camera's far plane limits it), times the quality level's detail
    // scale: small props and building details that cost more far away than they show.
    float cullDistance = 0;
    // A simpler mesh drawn instead of the filter's beyond lodDistance metres from a
    // perspective camera (times the detail scale as well): far people cost the
    // rasteriser's vertex work of the few pixels they cover.
    MeshPtr lodMesh;
    float lodDistance = 0;

    // This renderer's own copy of the material, made on first use, so that
    // changing its colour affects this object only.
    Material* material();
    void SetMaterial(MaterialPtr m) { sharedMaterial = std::move(m), ownsInstance_ = false; }
    // Shortcut for material()->SetColor("_Color", c).
    void SetColor(const Color& c) { material()->color = c; }

    // World-space bounds of the drawn mesh (empty without a mesh).
    Aabb worldBounds();
    const Matrix4x4& worldMatrix();
    Mesh* mesh();
    bool isStaticBatch() const { return staticBatch_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class StaticBatch;
    void Refresh();

    Ref<MeshFilter> filter_;
    bool ownsInstance_ = false;
    bool staticBatch_ = false;
    unsigned long long stamp_ = ~0ull;
    uint64_t meshId_ = 0, meshVersion_ = 0;
    Matrix4x4 world_;
    Aabb bounds_;
};

}  // namespace engine

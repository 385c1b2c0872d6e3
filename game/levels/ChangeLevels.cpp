/*
 * Turns an imported course into playable obstacles in one pass over the direct children of this
 * object. Each child takes the first table row that fits its name, and the row's keys select the
 * mesh and material that content has put in the maps. The final tag is what makes CarScript treat
 * the object as an obstacle.
 */
#include "game/levels/ChangeLevels.h"

#include "engine/core/GameObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

const std::vector<ChangeLevels::Row>& ChangeLevels::Table() {
    // Order matters for the containers: "container_02_null" also contains "container", so its
    // exact row has to come before the broad one.
    static const std::vector<Row> rows = {
        {"duba_03", false, "SimpleCone", "SimpleCone", "Props"},
        {"barriar_01", false, "BarrierCement", "BarrierCement", "Props"},
        {"kasa_02", false, "WoodenCrate", "WoodenCrate", "Props"},
        {"kasa_01", false, "WoodenCrate1", "WoodenCrate1", "Props"},
        {"varil_01", false, "Dhool", "Dhool", "Props"},
        {"container_02_null", false, "ContinerYellow", "ContinerYellow", "ContinerGree"},
        {"container", true, "ContinerGreen", "ContinerGreen", "Props"},
        {"duba_04", false, "LongColorCone", "LongColorCone", "Props"},
        {"duba_01", false, "RoundCone", "RoundCone", "Props"},
        {"duba_02", false, "ConeLong", "ConeLong", "Props"},
        {"set_01", false, "RoadBump", " RoadBump", "Props"},
        {"demir_01", false, "walls", " Walls", "Props"},
    };
    return rows;
}

namespace {

// The triangles of a render mesh, for a mesh collider that takes it as its shared mesh.
std::shared_ptr<const engine::TriangleMesh> ColliderMesh(const engine::Mesh& mesh, const std::string& name) {
    return engine::TriangleMesh::Create(mesh.vertices, mesh.triangles, name);
}

}  // namespace

int ChangeLevels::SetLevel() {
    if (!isSetLevel) return 0;
    int converted = 0;
    for (engine::Transform* child : transform()->children()) {
        engine::GameObject* go = child->gameObject();
        const std::string& name = go->name();
        for (const Row& row : Table()) {
            const bool match =
                row.containsToo ? name.find(row.imported) != std::string::npos : name == row.imported;
            if (!match) continue;
            // A mesh missing from the map gives null: the filter is then set to null, while the
            // collider keeps its present shape.
            const engine::MeshPtr mesh = meshes.count(row.mesh) ? meshes.at(row.mesh) : nullptr;
            if (auto* filter = go->GetComponent<engine::MeshFilter>()) filter->mesh = mesh;
            if (auto* collider = go->GetComponent<engine::MeshCollider>(); collider && mesh) {
                // One triangle mesh is built per mesh name on first use and shared by later
                // children, so ten crates cost one build.
                auto& shared = colliderMeshes[row.mesh];
                if (!shared) shared = ColliderMesh(*mesh, row.mesh);
                collider->SetMesh(shared);
            }
            go->SetName(row.newName);
            if (auto* renderer = go->GetComponent<engine::MeshRenderer>();
                renderer && materials.count(row.material))
                renderer->SetMaterial(materials.at(row.material));
            go->SetTag("hurdle");
            ++converted;
            break;  // renamed: no later row applies to it
        }
    }
    // Cleared even when no child matched, so another pass needs the flag set again.
    isSetLevel = false;
    return converted;
}

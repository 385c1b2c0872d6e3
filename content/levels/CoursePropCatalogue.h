#pragma once
// The props of the stunt and parking courses, made in code: the obstacle
// meshes the level designer's conversion names ("SimpleCone", "BarrierCement",
// "WoodenCrate", ... "walls"), its two materials ("Props", "ContinerGree"), and
// the prop catalogue (Stuntprefabs) whose templates dress the course points:
// each a look and a solid box collider, sized to the prop; and its single
// templates: the coin ("coin"), the nitro canister ("Nitor"), ten metres of
// straight road, the cement barrier, balloons and a wind fan (the designer's
// "Dancing" performer has no template yet). Built once, on first use.
#include <memory>
#include <string>

#include "engine/physics/TriangleMesh.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/levels/Stuntprefabs.h"

namespace engine {
class GameObject;
}
class ChangeLevels;

namespace content {

class CoursePropCatalogue {
public:
    static std::shared_ptr<const Stuntprefabs> Get();
    // An obstacle mesh by the conversion table's mesh name; null for an unknown name.
    static engine::MeshPtr Mesh(const std::string& meshName);
    static engine::MaterialPtr Material(const std::string& materialName);
    // Gives a conversion component every mesh and material its table names.
    static void Supply(ChangeLevels& conversion);
    // The solid size of a catalogue prop (metres, before the point's scale); zero for an unknown name.
    static engine::Vector3 Size(const std::string& propName);
};

}  // namespace content

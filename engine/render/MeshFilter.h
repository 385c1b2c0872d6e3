#pragma once
// Holds the mesh a MeshRenderer on the same object draws. Content sets `mesh`
// when it builds an object; meshes are shared between objects.
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    MeshPtr mesh;
};

}  // namespace engine

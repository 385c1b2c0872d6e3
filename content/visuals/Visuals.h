#pragma once
// Looks for objects that physics and game code build without any: solid
// blocks, the sun and a camera. Cars are dressed by content/templates/CarLooks.
#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "engine/render/Mesh.h"

namespace content {

// Adds a mesh renderer drawing `mesh` in `color` on the object.
void AddMesh(engine::GameObject* go, engine::MeshPtr mesh, engine::Color color);
// A bevelled box matching the object's box collider (size and centre).
void DressBlock(engine::GameObject* go, engine::Color color, float bevel = 0.02f);

// The sun (a directional light) with the day or night look, and a camera.
engine::GameObject* AddSun(bool night);
engine::GameObject* AddCamera(engine::GameObject* go, float fieldOfView = 60.0f);

}  // namespace content

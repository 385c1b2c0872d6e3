#pragma once
// Looks for objects that physics and game code build without any: meshes on
// the named parts of a car, solid blocks, the sun and a camera.
#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "engine/render/Mesh.h"

namespace content {

// Adds a mesh renderer drawing `mesh` in `color` on the object.
void AddMesh(engine::GameObject* go, engine::MeshPtr mesh, engine::Color color);
// A bevelled box matching the object's box collider (size and centre).
void DressBlock(engine::GameObject* go, engine::Color color, float bevel = 0.02f);

struct CarLook {
    engine::Color body = engine::Color::Hex(0xFFC21A);  // taxi yellow
    engine::Color trim = engine::Color::Hex(0x2B2F36);
    bool roofSign = true;
};
// Meshes for a car built by VehicleBuilder: body, tinted cabin, bumpers, wheels with hubcaps, lights and sign.
void DressCar(engine::GameObject* car, const CarLook& look = {});

// The sun (a directional light) with the day or night look, and a camera.
engine::GameObject* AddSun(bool night);
engine::GameObject* AddCamera(engine::GameObject* go, float fieldOfView = 60.0f);

}  // namespace content

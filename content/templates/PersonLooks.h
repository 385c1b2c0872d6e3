#pragma once
// Low-poly people on the humanoid rig: one mesh per bone from the rig's visual
// hints, coloured by clothes, skin and hair. Character templates make the
// meshes once (Make) and put them on every instance's fresh rig (Apply), so
// spawning a pedestrian builds no geometry.
#include <memory>
#include <utility>
#include <vector>

#include "engine/anim/HumanBone.h"
#include "engine/anim/HumanoidProportions.h"
#include "engine/anim/Rig.h"
#include "engine/render/Color.h"
#include "engine/render/Mesh.h"

namespace content {

struct PersonStyle {
    bool female = false;
    float height = 1.75f;  // metres, sole to crown
    engine::Color skin = engine::Color::Hex(0xD9A27A);
    engine::Color hair = engine::Color::Hex(0x2A1E16);
    engine::Color shirt = engine::Color::Hex(0x3B6FB6);
    engine::Color legs = engine::Color::Hex(0x2E3A4F);  // trousers or skirt
    engine::Color shoes = engine::Color::Hex(0x2B2420);
    bool skirt = false;
    bool longHair = false;
    bool shortSleeves = false;
};

struct PersonMeshes {
    engine::HumanoidProportions proportions;
    std::vector<std::pair<engine::HumanBone, engine::MeshPtr>> parts;
    std::vector<engine::MeshPtr> farParts;  // parts[i] as drawn beyond the far-look distance
};
using PersonMeshesPtr = std::shared_ptr<const PersonMeshes>;

class PersonLooks {
public:
    // Metres (times the quality level's detail scale) beyond which a person is drawn
    // with its far parts (a limb is then a couple of pixels wide), and is not drawn at
    // all (as the city's trees and lamps).
    static constexpr float kFarLookDistance = 20.0f;
    static constexpr float kCullDistance = 150.0f;

    static PersonMeshesPtr Make(const PersonStyle& style);
    // Builds the rig under `model` and hangs the meshes on its bones.
    static engine::Rig Apply(engine::GameObject& model, const PersonMeshes& meshes);
};

}  // namespace content

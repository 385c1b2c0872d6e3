/*
 * Turns the bare test track into a playable scene. It first lets BuildTestTrack create the
 * objects, then walks through them once to colour the blocks by name, find the car and set up the
 * camera. Light, grass and a marked runway follow, and last an on-screen control layer whose
 * buttons feed one VehicleStandardInput aimed at the car.
 */
#include "content/game/GameScenes.h"
#include "content/game/UiKit.h"
#include "content/templates/CarLooks.h"
#include "content/testtrack/TestTrack.h"
#include "content/visuals/Visuals.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/VehicleBuilder.h"
#include "engine/vehicle/VehicleController.h"
#include "game/vehicle/ResetButtonControls.h"
#include "game/vehicle/VehicleStandardInput.h"

namespace content {

// The proving ground, driven with the game's own controls: keyboard and
// controller axes on a desktop, the on-screen pedals and arrows on a phone.
void BuildTestTrackWithControls(engine::Scene& scene) {
    // Must come first: the loop below recognises the track's objects by exact name and tag, so a
    // renamed block would simply stay undressed.
    BuildTestTrack(scene);
    engine::VehicleController* car = nullptr;
    for (engine::GameObject* go : scene.Objects()) {
        // Keeps the first player-tagged object that has a vehicle controller. A tagged object
        // without one leaves car null, and the search goes on.
        if (go->CompareTag("Player") && !car) car = go->GetComponent<engine::VehicleController>();
        const std::string& n = go->name();
        if (n == "Kerb") DressBlock(go, engine::Color::Hex(0xB9B4AA));
        if (n == "Ramp") DressBlock(go, engine::Color::Hex(0xFFCF3F));
        if (n == "Wall") DressBlock(go, engine::Color::Hex(0xE5413B));
        if (n == "Trigger Zone") {
            DressBlock(go, engine::Color::Hex(0x3B8FD1, 0.3f));
            // The colour's alpha of 0.3 only shows through once the material is set to transparent
            // shading.
            go->GetComponentInChildren<engine::MeshRenderer>()->material()->shading =
                engine::Shading::Transparent;
        }
        if (n == "Main Camera") AddCamera(go);
    }
    if (car) {
        // The track's car is the builder's default sedan: dress it like the taxi saloon.
        CarLooks::Dress(*car->gameObject(), engine::VehicleDescriptor::Sedan(), CarKind::Saloon, CarPaint{});
        CarLooks::DressLights(*car->gameObject());
    }
    AddSun(false);
    // Grass in tiles, so the renderer can cull what is behind the camera.
    for (int ix = -3; ix < 3; ++ix)
        for (int iz = -3; iz < 3; ++iz) {
            // Indices -3 to 2 put the tile centres at -250 to 250, so 36 tiles cover -300 to 300
            // on both axes.
            engine::GameObject* grass = engine::GameObject::Create("Grass");
            AddMesh(grass, engine::MeshBuilder::MakeBox({100, 0.02f, 100}), engine::Color::Hex(0x6DBB4A));
            // Half the 0.02 thickness below zero, which puts the top of the grass exactly at
            // height 0.
            grass->transform()->SetPosition({ix * 100.0f + 50.0f, -0.01f, iz * 100.0f + 50.0f});
        }
    // A runway to read speed against: asphalt with lane paint every 10 m.
    engine::GameObject* runway = engine::GameObject::Create("Runway");
    AddMesh(runway, engine::MeshBuilder::MakeBox({12, 0.02f, 400}), engine::Color::Hex(0x3A3D42));
    // The asphalt fills heights 0 to 0.02, just above the grass so the two surfaces do not
    // flicker, and runs from z = -50 to 350.
    runway->transform()->SetPosition({0, 0.01f, 150});
    for (int i = 0; i < 40; ++i) {
        engine::GameObject* paint = engine::GameObject::Create("LanePaint", runway);
        AddMesh(paint, engine::MeshBuilder::MakeBox({0.2f, 0.03f, 3}), engine::Color::Hex(0xF2F2F2));
        // This is a world position although the runway is the parent, so the stripes start at z =
        // -40. Their tops reach 0.035, which is 0.015 above the asphalt.
        paint->transform()->SetPosition({0, 0.02f, i * 10.0f - 40.0f});
    }

    using engine::UiAnchor;
    using engine::UiFactory;
    using engine::UiRect;
    engine::GameObject* hud = UiFactory::CreateCanvas("TestTrackCanvas")->gameObject();
    engine::GameObject* controls = UiFactory::Node(hud, "Controls", UiRect::Fill())->gameObject();
    auto* input = controls->AddComponent<VehicleStandardInput>();
    input->isOpenWorldMode = false;
    // May be null if no car was found; the buttons are built all the same.
    input->target = car;
    engine::Ref<VehicleStandardInput> in(input);
    engine::GameObject* arrows = UiFactory::Node(controls, "ArrowsLayout", UiRect::Fill())->gameObject();
    // Pressing sends full left and releasing sends 0. The right arrow does the same with +1, so
    // the latest event decides: letting go of one arrow sends 0 even while the other is held.
    HeldButton(arrows, "SteerLeft", "ArrowLeft", UiRect::At(UiAnchor::BottomLeft, {60, 60}, {190, 190}),
               [in](int d) {
                   if (in) in->SteerInput(d ? -1.0f : 0.0f);
               });
    HeldButton(arrows, "SteerRight", "ArrowRight", UiRect::At(UiAnchor::BottomLeft, {290, 60}, {190, 190}),
               [in](int d) {
                   if (in) in->SteerInput(d ? 1.0f : 0.0f);
               });
    arrows->AddComponent<ResetButtonControls>()->inp = in;
    // Lists only the steering arrows; the pedals below hang directly on the controls node and are
    // not part of this group.
    input->Controls = {arrows};
    HeldButton(controls, "Accelerator", "ArrowUp", UiRect::At(UiAnchor::BottomRight, {-60, 60}, {200, 260}),
               [in](int d) {
                   if (in) in->RaceInput(d);
               });
    HeldButton(controls, "Brake", "ArrowDown", UiRect::At(UiAnchor::BottomRight, {-290, 60}, {190, 190}),
               [in](int d) {
                   if (in) in->BrakeInput(d);
               });
}

}  // namespace content

#include "content/game/GameScenes.h"
#include "content/game/UiKit.h"
#include "content/testtrack/TestTrack.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/vehicle/VehicleController.h"
#include "game/vehicle/ResetButtonControls.h"
#include "game/vehicle/VehicleStandardInput.h"

namespace content {

// The proving ground, driven with the game's own controls: keyboard and
// controller axes on a desktop, the on-screen pedals and arrows on a phone.
void BuildTestTrackWithControls(engine::Scene& scene) {
    BuildTestTrack(scene);
    engine::VehicleController* car = nullptr;
    for (engine::GameObject* go : scene.Objects())
        if (go->CompareTag("Player"))
            if ((car = go->GetComponent<engine::VehicleController>())) break;

    using engine::UiAnchor;
    using engine::UiFactory;
    using engine::UiRect;
    engine::GameObject* hud = UiFactory::CreateCanvas("TestTrackCanvas")->gameObject();
    engine::GameObject* controls = UiFactory::Node(hud, "Controls", UiRect::Fill())->gameObject();
    auto* input = controls->AddComponent<VehicleStandardInput>();
    input->isOpenWorldMode = false;
    input->target = car;
    engine::Ref<VehicleStandardInput> in(input);
    engine::GameObject* arrows = UiFactory::Node(controls, "ArrowsLayout", UiRect::Fill())->gameObject();
    HeldButton(arrows, "SteerLeft", "ArrowLeft", UiRect::At(UiAnchor::BottomLeft, {60, 60}, {190, 190}),
               [in](int d) { if (in) in->SteerInput(d ? -1.0f : 0.0f); });
    HeldButton(arrows, "SteerRight", "ArrowRight", UiRect::At(UiAnchor::BottomLeft, {290, 60}, {190, 190}),
               [in](int d) { if (in) in->SteerInput(d ? 1.0f : 0.0f); });
    arrows->AddComponent<ResetButtonControls>()->inp = in;
    input->Controls = {arrows};
    HeldButton(controls, "Accelerator", "ArrowUp", UiRect::At(UiAnchor::BottomRight, {-60, 60}, {200, 260}),
               [in](int d) { if (in) in->RaceInput(d); });
    HeldButton(controls, "Brake", "ArrowDown", UiRect::At(UiAnchor::BottomRight, {-290, 60}, {190, 190}),
               [in](int d) { if (in) in->BrakeInput(d); });
}

}  // namespace content

/*
 * Puts the touch controls on the HUD and connects them to one VehicleStandardInput that sits on
 * the Controls layer. The press callbacks, the wheel and the reset components share a handle to
 * that input, so it is created before them. The three steering layouts go to the input as a list,
 * while the pedals hang straight from Controls. The night rims and the banner clearance come last
 * because they find finished widgets by name, so renaming a button means changing those name lists
 * too.
 */
#include "content/game/GamePlayHudParts.h"

#include "content/game/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSettings.h"
#include "game/ads/BannerClearance.h"
#include "game/vehicle/ResetButtonControls.h"
#include "game/vehicle/ResetSteeringControls.h"
#include "game/vehicle/ResetTildControls.h"
#include "game/vehicle/Steeringwheel.h"
#include "game/vehicle/VehicleStandardInput.h"

// The gameplay HUD's driving controls: arrows, wheel and tilt layouts and the pedals.
namespace content::gameplay_hud {
namespace {

// By night the controls' dark discs melt into the dark street: a light rim keeps
// the edge of each one in view, as the day's bright street does for the disc.
void RimControlsForNight(GameObject* controls) {
    // The setting is read once, while the controls are built; a later change adds or removes no
    // rims.
    if (!engine::RenderSettings::night) return;
    // The steering arrows are children of ArrowsLayout and the pedals of Controls, so the same
    // names are tried under both parents and a null result is skipped.
    engine::Transform* arrows = controls->transform()->Find("ArrowsLayout");
    for (engine::Transform* layer : {controls->transform(), arrows})
        for (const char* name : {"SteerLeft", "SteerRight", "Accelerator", "Brake", "Handbrake"})
            if (engine::Transform* t = layer ? layer->Find(name) : nullptr)
                UiFactory::Icon(t->gameObject(), "Ring", UiRect::Fill(), UiPalette::white.WithAlpha(0.45f),
                                "NightRim")
                    ->raycastTarget = false;
}

}  // namespace

// Arrows, wheel and tilt layouts, the pedals, and the input component they drive.
GameObject* BuildControls(GameObject* hud) {
    GameObject* controls = Layer(hud, "Controls");
    auto* input = controls->AddComponent<VehicleStandardInput>();
    engine::Ref<VehicleStandardInput> in(input);

    GameObject* arrows = Layer(controls, "ArrowsLayout");
    // Steering reduces d to a fixed value: a nonzero d gives -1 on this button and +1 on the
    // other, and 0 gives 0 on both. The pedals below pass d on unchanged.
    HeldButton(arrows, "SteerLeft", "ArrowLeft", UiRect::At(UiAnchor::BottomLeft, {60, 60}, {190, 190}),
               [in](int d) {
                   if (in) in->SteerInput(d ? -1.0f : 0.0f);
               });
    HeldButton(arrows, "SteerRight", "ArrowRight", UiRect::At(UiAnchor::BottomLeft, {290, 60}, {190, 190}),
               [in](int d) {
                   if (in) in->SteerInput(d ? 1.0f : 0.0f);
               });
    arrows->AddComponent<ResetButtonControls>()->inp = in;

    GameObject* wheelLayout = Layer(controls, "WheelLayout");
    engine::Image* wheelImg =
        UiFactory::Icon(wheelLayout, "SteeringWheel", UiRect::At(UiAnchor::BottomLeft, {50, 40}, {380, 380}),
                        engine::Color::white(), "SteeringWheelGraphic");
    // The graphic has to take touches, unlike the night rims, which turn this flag off so that
    // presses reach the button beneath.
    wheelImg->raycastTarget = true;
    auto* wheel = wheelLayout->AddComponent<Steeringwheel>();
    wheel->UI_Element = wheelImg->gameObject();
    wheel->inp = in;
    wheelLayout->AddComponent<ResetSteeringControls>()->inp = in;

    GameObject* tilt = Layer(controls, "TiltLayout");
    UiFactory::Label(tilt, "Tilt to steer", UiRect::At(UiAnchor::BottomLeft, {60, 80}, {420, 80}),
                     UiFontSizes::label, UiPalette::white, TextAnchor::MiddleLeft, true);
    tilt->AddComponent<ResetTildControls>()->inp = in;

    // The indexes are 0 for arrows, 1 for wheel and 2 for tilt; inserting a layout in front would
    // shift them.
    input->Controls = {arrows, wheelLayout, tilt};

    // The pedals are the same in every layout.
    HeldButton(controls, "Accelerator", "ArrowUp", UiRect::At(UiAnchor::BottomRight, {-60, 60}, {200, 260}),
               [in](int d) {
                   if (in) in->RaceInput(d);
               });
    HeldButton(controls, "Brake", "ArrowDown", UiRect::At(UiAnchor::BottomRight, {-290, 60}, {190, 190}),
               [in](int d) {
                   if (in) in->BrakeInput(d);
               });
    // Stacked over the brake: the brake spans heights 60 to 250 and this button starts at 280,
    // which leaves 30 units between them.
    Button* hand = HeldButton(controls, "Handbrake", "Circle",
                              UiRect::At(UiAnchor::BottomRight, {-290, 280}, {160, 160}), [in](int d) {
                                  if (in) in->HandBrakeInput(d);
                              });
    UiFactory::Label(hand->gameObject(), "P", UiRect::Fill(), UiFontSizes::body, UiPalette::ink,
                     TextAnchor::MiddleCenter, true);
    // Has to run once the arrows and pedals exist, since a name that is not found is passed over
    // silently.
    RimControlsForNight(controls);
    // Thumbs reach them above a bottom banner.
    for (GameObject* layer : {controls, arrows, wheelLayout})
        for (const char* name :
             {"SteerLeft", "SteerRight", "SteeringWheel", "Accelerator", "Brake", "Handbrake"})
            if (engine::Transform* t = layer->transform()->Find(name))
                t->gameObject()->AddComponent<BannerClearance>();
    return controls;
}

}  // namespace content::gameplay_hud

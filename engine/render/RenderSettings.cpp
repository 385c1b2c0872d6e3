/*
 * Copies whole looks between RenderLook values and the static fields of RenderSettings, which act
 * as one global state for the scene. Presets are built from the default member values, and
 * ApplyLook writes one into the globals. The sun is not part of those globals: its colour,
 * strength and direction live on a Light, so ApplyLook changes them only when it is given one, and
 * CurrentLook reads them back from Light::Sun().
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/render/Light.h"

namespace engine {

RenderLook RenderLook::Day() { return RenderLook{}; }

RenderLook RenderLook::Night() {
    RenderLook n;
    // Fog on/off and fogStartFraction are not set here, so they keep the daytime defaults.
    n.sunDirection = {0.3f, -1.0f, 0.45f};
    n.sunColor = Color::Hex(0x5A6E9A);
    n.sunIntensity = RenderLook{}.sunIntensity / 3.0f;  // the moon: a third of the sun
    n.ambientSky = Color::Hex(0x1E2A50);
    n.ambientGround = Color::Hex(0x141A28);
    n.ambientIntensity = 0.6f;
    n.skyTop = Color::Hex(0x0B1530);
    n.skyHorizon = Color::Hex(0x1E2A50);
    n.fogColor = Color::Hex(0x1E2A50);
    n.night = true;
    return n;
}

void RenderSettings::ApplyLook(const RenderLook& look, Light* sun) {
    ambientSkyColor = look.ambientSky;
    ambientGroundColor = look.ambientGround;
    ambientIntensity = look.ambientIntensity;
    skyTopColor = look.skyTop;
    skyHorizonColor = look.skyHorizon;
    fog = look.fog;
    fogColor = look.fogColor;
    fogStartFraction = look.fogStartFraction;
    night = look.night;
    if (sun) {
        sun->type = LightType::Directional;
        sun->color = look.sunColor;
        sun->intensity = look.sunIntensity;
        sun->transform()->SetRotation(Quaternion::LookRotation(look.sunDirection));
    }
}

RenderLook RenderSettings::CurrentLook() {
    RenderLook l;
    l.ambientSky = ambientSkyColor;
    l.ambientGround = ambientGroundColor;
    l.ambientIntensity = ambientIntensity;
    l.skyTop = skyTopColor;
    l.skyHorizon = skyHorizonColor;
    l.fog = fog;
    l.fogColor = fogColor;
    l.fogStartFraction = fogStartFraction;
    l.night = night;
    // With no sun in the scene, the three sun fields keep the RenderLook defaults.
    if (Light* s = Light::Sun()) {
        l.sunColor = s->color;
        l.sunIntensity = s->intensity;
        l.sunDirection = s->transform()->forward();
    }
    return l;
}

}  // namespace engine

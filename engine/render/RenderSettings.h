#pragma once
// Scene-wide look: hemispheric ambient light, the sky gradient, and distance
// fog (which starts at a fraction of the quality level's draw distance and
// reaches full strength at it). Day and night presets follow art.md; a scene
// builder applies one with ApplyLook, which also sets up its sun light.
#include "engine/core/Vector3.h"
#include "engine/render/Color.h"

namespace engine {

class Light;

struct RenderLook {
    Vector3 sunDirection{-0.4f, -1.0f, -0.3f};  // toward the ground
    Color sunColor = Color::Hex(0xFFF4E0);
    float sunIntensity = 0.62f;
    Color ambientSky = Color::Hex(0xA8D8FF);
    Color ambientGround = Color::Hex(0x8A9A7A);
    float ambientIntensity = 0.62f;
    Color skyTop = Color::Hex(0x6FB6F0);
    Color skyHorizon = Color::Hex(0xA8D8FF);
    Color fogColor = Color::Hex(0xA8D8FF);
    float fogStartFraction = 0.6f;  // of the draw distance
    bool fog = true;
    bool night = false;

    static RenderLook Day();
    static RenderLook Night();
};

class RenderSettings {
public:
    static inline Color ambientSkyColor = Color::Hex(0xA8D8FF);
    static inline Color ambientGroundColor = Color::Hex(0x8A9A7A);
    static inline float ambientIntensity = 0.62f;
    static inline Color skyTopColor = Color::Hex(0x6FB6F0);
    static inline Color skyHorizonColor = Color::Hex(0xA8D8FF);
    static inline bool fog = true;
    static inline Color fogColor = Color::Hex(0xA8D8FF);
    static inline float fogStartFraction = 0.6f;
    static inline bool night = false;

    // Copies a preset into the settings; with a sun, also its colour, strength and direction.
    static void ApplyLook(const RenderLook& look, Light* sun = nullptr);
    static RenderLook CurrentLook();
};

}  // namespace engine

#pragma once
// A light source. The renderer shades with one directional light, the
// brightest enabled one (the sun or the moon), pointing along the object's
// forward axis. Point lights are not shaded per pixel: street lamps and
// headlights are emissive meshes with additive decals, so a Point light here
// only records intent for content and the minimap.
#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {

enum class LightType { Directional, Point };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::Hex(0xFFF4E0);
    float intensity = 1.0f;
    float range = 10.0f;  // metres (point lights)
    bool shadows = true;  // casts the shadow map (from quality level 3)

    // The enabled directional light of highest intensity, or null.
    static Light* Sun();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

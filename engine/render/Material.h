#pragma once
// Surface description shared by renderers: base colour ("_Color"), emission,
// a main texture and how the surface is shaded and blended. Renderers whose
// materials differ only in colour still draw together (colour is per instance).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace engine {

enum class Shading {
    Lit,          // opaque, lit by the sun and the ambient light, fogged
    Unlit,        // opaque, its own colour (lamp heads, lit windows, the sky dome)
    Transparent,  // alpha blended, lit, drawn after the opaque pass (glass)
    Additive,     // added on top, unlit (light pools, headlight cones, glows)
};

class Material {
public:
    explicit Material(std::string name = "Material", Color color = Color::white(),
                      Shading shading = Shading::Lit);
    std::shared_ptr<Material> Clone() const;

    std::string name;
    Color color = Color::white();
    Color emission = Color::black();  // added after lighting, in linear colour
    TexturePtr mainTexture;           // null draws untextured
    Shading shading = Shading::Lit;
    bool doubleSided = false;
    bool castShadows = true;
    int renderQueue = 0;  // order inside the transparent pass (lower first)

    // Named properties as content scripts address them: "_Color", "_EmissionColor".
    void SetColor(const std::string& property, const Color& c);
    Color GetColor(const std::string& property) const;
    bool HasProperty(const std::string& property) const;
    void SetTexture(const std::string& property, TexturePtr texture);

    bool transparent() const { return shading == Shading::Transparent || shading == Shading::Additive; }
    // Everything but the colour: equal keys draw in one instanced call.
    uint64_t BatchKey() const;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine

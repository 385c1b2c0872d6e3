/*
 * Gives named access to a material's colours and texture, and condenses its draw state into a key
 * for batching. Unknown names leave the material unchanged and log a warning when set.
 */
#include "engine/render/Material.h"

#include <cstring>

#include "engine/core/Debug.h"

namespace engine {

Material::Material(std::string n, Color c, Shading s) : name(std::move(n)), color(c), shading(s) {}

std::shared_ptr<Material> Material::Clone() const {
    // The copy shares the texture through its pointer, while its colours and flags can change
    // independently.
    auto m = std::make_shared<Material>(*this);
    m->name = name + " (Instance)";
    return m;
}

void Material::SetColor(const std::string& property, const Color& c) {
    if (property == "_Color" || property == "_BaseColor")
        color = c;
    else if (property == "_EmissionColor")
        emission = c;
    else
        Debug::LogWarning("Render: material '" + name + "' has no colour property '" + property + "'");
}

Color Material::GetColor(const std::string& property) const {
    if (property == "_EmissionColor") return emission;
    // Any other name, even an unknown one, reads as the base colour without a warning.
    return color;
}

bool Material::HasProperty(const std::string& property) const {
    return property == "_Color" || property == "_BaseColor" || property == "_EmissionColor" ||
           property == "_MainTex";
}

void Material::SetTexture(const std::string& property, TexturePtr texture) {
    if (property == "_MainTex" || property == "_BaseMap")
        mainTexture = std::move(texture);
    else
        Debug::LogWarning("Render: material '" + name + "' has no texture property '" + property + "'");
}

uint64_t Material::BatchKey() const {
    // Multiplying after each value makes the order count, so the same numbers in different fields
    // give different sequences. Colour is left out, being per instance.
    auto mix = [](uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001B3ull; };
    uint64_t h = 0xCBF29CE484222325ull;
    h = mix(h, static_cast<uint64_t>(shading));
    h = mix(h, mainTexture ? mainTexture->id() : 0);
    // Each flag has its own bit: double-sided with shadows gives 3, shadows alone 2.
    h = mix(h, static_cast<uint64_t>(doubleSided) | (static_cast<uint64_t>(castShadows) << 1));
    uint32_t e = emission.ToRGBA8();
    h = mix(h, e);
    h = mix(h, static_cast<uint64_t>(static_cast<uint32_t>(renderQueue)));
    return h;
}

}  // namespace engine

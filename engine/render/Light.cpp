/*
 * Keeps enabled lights in the shared RenderWorld list and picks the sun from it by a linear
 * search.
 */
#include "engine/render/Light.h"

#include "engine/render/detail/RenderWorld.h"

namespace engine {

Light* Light::Sun() {
    Light* best = nullptr;
    for (Light* l : detail::RenderWorld::Get().lights)
        if (l->type == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

void Light::OnEnable() { detail::RenderWorld::Add(detail::RenderWorld::Get().lights, this); }
void Light::OnDisable() { detail::RenderWorld::Remove(detail::RenderWorld::Get().lights, this); }

}  // namespace engine

/*
 * Keeps the render world's overlay list in step with object lifetime: sources add themselves, and
 * the destructor takes them off.
 */
#include "engine/render/OverlaySource.h"

#include "engine/render/detail/RenderWorld.h"

namespace engine {

OverlaySource::~OverlaySource() { UnregisterOverlay(); }
void OverlaySource::RegisterOverlay() { detail::RenderWorld::Add(detail::RenderWorld::Get().overlays, this); }
void OverlaySource::UnregisterOverlay() {
    detail::RenderWorld::Remove(detail::RenderWorld::Get().overlays, this);
}

}  // namespace engine

#pragma once
// Clips the drawing and the pointer hits of everything below its object to its
// rect (scroll views, the minimap frame). Rotated children are clipped to the
// mask's screen bounds.
#include "engine/core/Component.h"

namespace engine {

class RectMask : public Component {};

}  // namespace engine

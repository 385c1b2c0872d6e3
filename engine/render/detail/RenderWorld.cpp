#include "engine/render/detail/RenderWorld.h"

namespace engine::detail {

RenderWorld& RenderWorld::Get() {
    // Never destroyed: components may unregister during static destruction.
    static RenderWorld* world = new RenderWorld();
    return *world;
}

}  // namespace engine::detail

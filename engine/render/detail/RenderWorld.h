#pragma once
// Registry of everything the renderer draws: components add themselves when
// enabled and remove themselves when disabled, so a frame walks short lists
// instead of every component of every scene. Main thread only.
#include <algorithm>
#include <vector>

namespace engine {
class MeshRenderer;
class Camera;
class Light;
class LineRenderer;
class ParticleSystem;
class OverlaySource;
}  // namespace engine

namespace engine::detail {

struct RenderWorld {
    static RenderWorld& Get();

    std::vector<MeshRenderer*> renderers;
    std::vector<Camera*> cameras;  // in enable order (ties of depth keep it)
    std::vector<Light*> lights;
    std::vector<LineRenderer*> lines;
    std::vector<ParticleSystem*> particles;
    std::vector<OverlaySource*> overlays;

    template <class T>
    static void Add(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end()) list.erase(it);
    }
};

}  // namespace engine::detail

/*
 * Holds the master volume in one atomic float, relaxed because no other data depends on when a
 * change is seen.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {
std::atomic<float> g_volume{1.0f};
}

void AudioListener::SetVolume(float volume) {
    if (!(volume >= 0.0f)) volume = 0.0f;
    g_volume.store(std::min(volume, 1.0f), std::memory_order_relaxed);
}

float AudioListener::volume() { return g_volume.load(std::memory_order_relaxed); }

}  // namespace engine

// libFuzzer target for the WAV decoder (sound files dropped into the content
// folder are outside input). Build with clang and -DTAXI_FUZZ=ON.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::Debug::SetQuiet(true), true);
    (void)quiet;
    engine::AudioClipPtr clip = engine::AudioClip::FromWavBytes(std::span(data, size), "fuzz", "fuzz");
    if (clip) {
        volatile float sum = 0;  // touch every sample: a decoded length must be a real one
        for (float s : clip->samples()) sum = sum + s;
    }
    engine::Debug::ClearCaptured();
    return 0;
}

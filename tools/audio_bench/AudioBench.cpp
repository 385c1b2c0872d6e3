/*
 * Times two things and prints them: creating the audio service on an emptied clip library, and
 * mixing 32 looping voices into a plain buffer. The sources are created and started first, one
 * untimed Mix follows, and then 2000 blocks are timed and averaged.
 */
#include "tools/audio_bench/AudioBench.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;

void RunAudioBench() {
    using Clock = std::chrono::steady_clock;
    Debug::SetQuiet(true);
    // Emptied before the clock starts, so clips built earlier in the process can't shorten the
    // measured build.
    ClipLibrary::Clear();
    Engine engine;
    auto t0 = Clock::now();
    AudioConfig config;  // the null output: the bench pulls the mixed blocks itself
    auto* audio = engine.AddService(std::make_unique<AudioService>(config));
    double buildMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();

    // 32 looping sources at assorted pitches (every voice resampled), blocks of 1024 frames.
    constexpr int kVoices = 32, kFrames = 1024, kBlocks = 2000;
    const auto& names = ClipLibrary::Names();
    for (int i = 0; i < kVoices; ++i) {
        auto* source = GameObject::Create("voice " + std::to_string(i))->AddComponent<AudioSource>();
        source->clip = ClipLibrary::Get(names[static_cast<size_t>(i) % names.size()]);
        source->volume = 0.05f;
        source->pitch = 0.7f + 0.03f * static_cast<float>(i);
        // Without looping, a clip shorter than the run would end partway and leave fewer voices to
        // mix in the later blocks.
        source->loop = true;
        source->Play();
    }
    std::vector<float> out(2 * kFrames);
    audio->Mix(out.data(), kFrames);  // hands the starts to the mixer
    t0 = Clock::now();
    for (int b = 0; b < kBlocks; ++b) audio->Mix(out.data(), kFrames);
    double perBlockUs = std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / kBlocks;
    // Playing time of one block in microseconds: at 48000 Hz, 1024 frames last about 21333.
    // Dividing by the mixing time gives the real-time factor.
    double blockUs = 1e6 * kFrames / audio->sampleRate();
    std::printf(
        "audio: clip library built in %.1f ms (%zu clips); mixing %zu voices: %.1f us per %d-frame block "
        "(%.0fx faster than real time)\n",
        buildMs, names.size(), audio->activeVoices(), perBlockUs, kFrames, blockUs / perBlockUs);
}

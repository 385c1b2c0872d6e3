/*
 * Times a rebuild of the clip library and then the rendering of 32 looping voices by a mixer of
 * its own, on the calling thread with no AudioService or sound device involved, so the per-block
 * figure is the cost of mixing alone.
 */
#include "engine/audio/AudioBench.h"

#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/detail/Mixer.h"

namespace engine {

void RunAudioBench() {
    using Clock = std::chrono::steady_clock;
    // Load returns at once when the library already stands for the same folder, so without this
    // the build time would come out near zero.
    ClipLibrary::Clear();
    auto t0 = Clock::now();
    ClipLibrary::Load();
    double buildMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();

    // 32 looping voices at assorted pitches (every one resampled), blocks of 1024 frames.
    constexpr int kVoices = 32, kFrames = 1024, kBlocks = 2000, kRate = 48000;
    detail::Mixer mixer(kRate);
    std::vector<detail::MixCommand> batch;
    const auto& names = ClipLibrary::Names();
    for (int i = 0; i < kVoices; ++i) {
        detail::MixCommand c;
        c.kind = detail::MixCommand::Kind::Start;
        c.voice = static_cast<detail::VoiceId>(i + 1);
        c.source = static_cast<detail::SourceId>(i + 1);
        c.clip = ClipLibrary::Get(names[static_cast<size_t>(i) % names.size()]);
        c.gain = 0.05f;
        c.pitch = 0.7f + 0.03f * static_cast<float>(i);
        c.loop = true;
        c.main = true;
        batch.push_back(std::move(c));
    }
    mixer.Submit(batch);
    std::vector<float> out(2 * kFrames);
    t0 = Clock::now();
    for (int b = 0; b < kBlocks; ++b) mixer.Render(out.data(), kFrames);
    double perBlockUs = std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / kBlocks;
    // Playing time of one block: 1e6 * 1024 / 48000 is about 21333 us, so a cost of 100 us per
    // block prints as 213x.
    double blockUs = 1e6 * kFrames / kRate;
    std::printf(
        "audio: clip library built in %.1f ms (%zu clips); mixing %d voices: %.1f us per %d-frame block "
        "(%.0fx faster than real time)\n",
        buildMs, names.size(), kVoices, perBlockUs, kFrames, blockUs / perBlockUs);
}

}  // namespace engine

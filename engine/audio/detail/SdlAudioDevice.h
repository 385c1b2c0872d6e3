#pragma once
// The SDL output device: float32 stereo, pulled by SDL's audio thread, which
// calls the mixer. Opened by AudioService; starts SDL's audio subsystem when
// nobody has, and stops it again when closed.
#include <memory>
#include <string>

#include "engine/audio/detail/Mixer.h"

namespace engine::detail {

class SdlAudioDevice {
public:
    // Null with `error` set when no device opens (no sound card, no server).
    static std::unique_ptr<SdlAudioDevice> Open(Mixer& mixer, int bufferFrames, std::string& error);
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    void SetPaused(bool paused);
    const std::string& driver() const { return driver_; }

private:
    SdlAudioDevice() = default;
    unsigned int device_ = 0;  // SDL_AudioDeviceID
    bool ownsSubsystem_ = false;
    std::string driver_;
};

}  // namespace engine::detail

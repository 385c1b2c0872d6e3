#pragma once
// The listener's master volume (0..1), applied to everything that plays. One
// per application, so it is static; game code sets it from the settings and the
// pause screen, and AudioService hands it to the mixer every frame, where it
// ramps over one block so a change does not click.
namespace engine {

class AudioListener {
public:
    // Clamped to 0..1; NaN reads as 0 (silence rather than a blast).
    static void SetVolume(float volume);
    static float volume();
};

}  // namespace engine

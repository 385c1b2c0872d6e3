#pragma once
// The persistent audio hub: music sources, the effects source and the horn,
// and the named effect clips every screen plays. The first one wins; a later
// duplicate destroys its own object.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class AudioClip;
}  // namespace engine

class SoundManager : public engine::Component {
public:
    static engine::Ref<SoundManager> instance;

    engine::Ref<engine::AudioSource> bgAudioSource, stuntmodeSound, mainMenuSound, soundsAudioSource, Horn;

    void Awake() override;
    // Stops the menu and level music and the background source.
    void StopAllBackgroundSounds();
    // Plays a named effect clip once on the effects source; unknown names do nothing.
    void PlayEffect(const std::string& clipName, float volume = 1.0f);
};

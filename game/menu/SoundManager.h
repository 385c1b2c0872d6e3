#pragma once
// The persistent audio hub: music sources, the effects source and the horn,
// and the named effect clips every screen plays. Created with the persistent
// services of the first scene; the first one wins, a later duplicate destroys
// its own object. The menu's sound and music toggles mute the effects and the
// music here; the volumes stay as set.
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

    // The effect clips, in the order screens know them; each names a synthesised clip.
    static constexpr const char* buttonClickClip = "buttonClickClip";
    static constexpr const char* coinPopClip = "coinPopClip";
    static constexpr const char* coinPickClip = "coinPickClip";
    static constexpr const char* purchaseClip = "purchaseClip";
    static constexpr const char* levelCompleteClip = "levelCompleteClip";
    static constexpr const char* levelfailedClip = "levelfailedClip";
    static constexpr const char* CrashClip = "CrashClip";
    static constexpr const char* coinsCounting = "coinsCounting";
    static constexpr const char* bipClip = "bipClip";
    static constexpr const char* beepClip = "beepClip";
    static constexpr const char* changePieceClip = "changePieceClip";
    static constexpr const char* cameraShutterClip = "cameraShutterClip";
    static constexpr const char* upgradeClip = "upgradeClip";
    static constexpr const char* three = "three";
    static constexpr const char* two = "two";
    static constexpr const char* one = "one";
    static constexpr const char* go = "go";
    static constexpr const char* MaleThanku = "MaleThanku";
    static constexpr const char* FemaleThanku = "FemaleThanku";
    static constexpr const char* MaleScream = "MaleScream";
    static constexpr const char* FemaleScream = "FemaleScream";
    static constexpr const char* CallTaxiMan = "CallTaxiMan";
    static constexpr const char* CallTaxiFemale = "CallTaxiFemale";
    static constexpr const char* SlowDownMale = "SlowDownMale";
    static constexpr const char* SlowDownFemale = "SlowDownFemale";
    static constexpr const char* CrazyMale = "CrazyMale";
    static constexpr const char* CrazyFemale = "CrazyFemale";
    static constexpr const char* checkpointSound = "checkpointSound";

    void Awake() override;
    // The music volume starts at the stored master volume ("SoundVol"); the
    // stored toggles ("SoundVal", "MusicVal") apply.
    void Start() override;

    // Stops the menu and level music and the background source.
    void StopAllBackgroundSounds();
    void stopAllbgSounds() { StopAllBackgroundSounds(); }
    // Plays a named effect clip once on the effects source; unknown names do nothing.
    void PlayEffect(const std::string& clipName, float volume = 1.0f);
    void PlayButtonSound() { PlayEffect(buttonClickClip); }
    void PlaySfx(const std::string& clip) { PlayEffect(clip); }
    void PlayOneShotClip(const std::string& clip) { PlayEffect(clip); }
    void PlayUISound(const std::string& clip) { PlayEffect(clip); }
    void StopOneShotClip();
    // Starts the menu music alone (the other music stops).
    void PlayMenuMusic();

    // Effects source volume, 0..1.
    void SetSoundFx(float volume);
    // Volume of the three music sources, 0..1.
    void SetMusicFx(float volume);
    void setBgVolume(float val) { SetMusicFx(val); }

    // Reads "SoundVal" and "MusicVal" and mutes the effects or the music when 0.
    void ApplyToggles();
};

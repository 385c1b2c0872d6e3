/*
 * Builds one set of audio sources that outlives scene changes and plays the game's music and
 * effects through it. Awake claims `instance` and creates the sources, and Start then gives them
 * the stored volume and toggles. Volume and mute are handled apart: SetMusicFx and SetSoundFx
 * change only the level, ApplyToggles only the mute, so switching music off and on again brings
 * back the same level.
 */
#include "game/menu/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/data/ProfileKeys.h"

engine::Ref<SoundManager> SoundManager::instance;

namespace {
// Each source gets its own child object under the hub, so it lives as long as the hub does. A null
// clip leaves the source without one.
engine::AudioSource* MakeSource(engine::GameObject* parent, const char* name, const char* clip, bool loop) {
    auto* src = engine::GameObject::Create(name, parent)->AddComponent<engine::AudioSource>();
    if (clip) src->clip = engine::ClipLibrary::Get(clip);
    src->loop = loop;
    return src;
}
}  // namespace

void SoundManager::Awake() {
    // The early return keeps a duplicate from taking over `instance` and from building a second
    // set of sources on an object being destroyed.
    if (instance && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::SurviveSceneLoads(gameObject());
    // The sources are built here rather than by the scene, so every path that
    // creates the hub gets the same set.
    if (!bgAudioSource) bgAudioSource = MakeSource(gameObject(), "bgAudioSource", "cityMusic", true);
    if (!stuntmodeSound) stuntmodeSound = MakeSource(gameObject(), "stuntmodeSound", "stuntMusic", true);
    if (!mainMenuSound) mainMenuSound = MakeSource(gameObject(), "mainMenuSound", "menuMusic", true);
    // Has no clip of its own, because PlayEffect passes one with every call.
    if (!soundsAudioSource) soundsAudioSource = MakeSource(gameObject(), "soundsAudioSource", nullptr, false);
    if (!Horn) Horn = MakeSource(gameObject(), "Horn", "horn", false);
}

void SoundManager::Start() {
    // Needs the music sources from Awake; a source that is missing is skipped.
    SetMusicFx(ProfileKeys::SoundVolume.Get());
    ApplyToggles();
}

void SoundManager::StopAllBackgroundSounds() {
    for (auto* src : {stuntmodeSound.get(), mainMenuSound.get(), bgAudioSource.get()})
        if (src) src->Stop();
}

void SoundManager::PlayEffect(const std::string& clipName, float volume) {
    engine::AudioSource* fx = soundsAudioSource.get();
    if (!fx) return;
    if (auto clip = engine::ClipLibrary::Get(clipName)) fx->PlayOneShot(clip, volume);
}

void SoundManager::StopOneShotClip() {
    if (engine::AudioSource* fx = soundsAudioSource.get()) fx->Stop();
}

void SoundManager::PlayMenuMusic() {
    // The other music stops first so that two tracks do not play together. The toggles are read
    // again before playing, so a choice stored since Start takes effect.
    StopAllBackgroundSounds();
    ApplyToggles();
    // Plays even when music is switched off: the source is then muted, and a later ApplyToggles
    // can make it heard without another Play.
    if (engine::AudioSource* music = mainMenuSound.get()) music->Play();
}

void SoundManager::SetSoundFx(float volume) {
    if (engine::AudioSource* fx = soundsAudioSource.get()) fx->volume = volume;
}

void SoundManager::SetMusicFx(float volume) {
    for (auto* src : {stuntmodeSound.get(), mainMenuSound.get(), bgAudioSource.get()})
        if (src) src->volume = volume;
}

void SoundManager::ApplyToggles() {
    // Any value other than 0 counts as on.
    const bool sound = ProfileKeys::SoundVal.Get() != 0;
    const bool music = ProfileKeys::MusicVal.Get() != 0;
    // The horn is muted along with the effects, although SetSoundFx does not change its volume.
    for (auto* src : {soundsAudioSource.get(), Horn.get()})
        if (src) src->mute = !sound;
    for (auto* src : {stuntmodeSound.get(), mainMenuSound.get(), bgAudioSource.get()})
        if (src) src->mute = !music;
}

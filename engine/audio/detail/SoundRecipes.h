#pragma once
// The recipes of every synthesised clip, by name: interface effects, count-down
// beeps, voice-line cues, the engine and rain loops, the horn and the music.
// Mono at synth::kRate; quiet on purpose (peaks well below full scale), so
// several can play at once without the mixer clipping.
#include <string>
#include <vector>

#include "engine/audio/detail/Synth.h"

namespace engine::detail {

struct SoundRecipe {
    const char* name;
    synth::Buffer (*make)();
};

// Every clip the library builds, in a stable order.
const std::vector<SoundRecipe>& SoundRecipes();

// The music loops (MusicRecipes.cpp): a few bars each, seamless at the seam.
synth::Buffer MenuMusic();
synth::Buffer CityMusic();
synth::Buffer StuntMusic();

}  // namespace engine::detail

/*
 * Builds one clip per sound recipe, taken from a WAV file of that name when the folder has a
 * loadable one and synthesised otherwise, and hands them out by name as shared pointers.
 * Everything sits in one static library, which the lookups build without a folder if Load has not
 * run yet. Loading from another folder replaces the whole set.
 */
#include "engine/audio/ClipLibrary.h"

#include <optional>
#include <system_error>
#include <unordered_map>

#include "engine/audio/detail/SoundRecipes.h"
#include "engine/core/Debug.h"

namespace engine {
namespace {

struct Library {
    // Unset means not built. An empty path cannot say that, as it is the valid choice of
    // synthesised clips only.
    std::optional<std::filesystem::path> builtFrom;
    std::unordered_map<std::string, AudioClipPtr> clips;
    std::vector<std::string> names;
};

Library& Lib() {
    static Library lib;
    return lib;
}

}  // namespace

void ClipLibrary::Load(const std::filesystem::path& soundFolder) {
    Library& lib = Lib();
    if (lib.builtFrom && *lib.builtFrom == soundFolder) return;
    lib.clips.clear();
    lib.names.clear();
    int replaced = 0;
    for (const auto& r : detail::SoundRecipes()) {
        AudioClipPtr clip;
        if (!soundFolder.empty()) {
            std::filesystem::path file = soundFolder / (std::string(r.name) + ".wav");
            std::error_code ec;
            // With an error code, a missing or unreadable folder counts as no file instead of
            // throwing, and the recipe is used.
            if (std::filesystem::is_regular_file(file, ec)) {
                clip = AudioClip::LoadWav(file, r.name);
                if (clip)
                    ++replaced;
                else
                    Debug::LogWarning("Audio: using the synthesised '" + std::string(r.name) + "' instead");
            }
        }
        if (!clip) clip = AudioClip::Create(r.name, r.make(), 1, detail::synth::kRate);
        lib.clips[r.name] = clip;
        // Keeps the order of the recipes, which the unordered map does not.
        lib.names.push_back(r.name);
    }
    lib.builtFrom = soundFolder;
    if (replaced) Debug::Log("Audio: " + std::to_string(replaced) + " clips from " + soundFolder.string());
}

AudioClipPtr ClipLibrary::Get(const std::string& name) {
    if (!Lib().builtFrom) Load();
    auto it = Lib().clips.find(name);
    if (it == Lib().clips.end()) {
        Debug::LogWarning("Audio: no clip named '" + name + "'");
        return nullptr;
    }
    return it->second;
}

bool ClipLibrary::Has(const std::string& name) {
    if (!Lib().builtFrom) Load();
    return Lib().clips.count(name) != 0;
}

const std::vector<std::string>& ClipLibrary::Names() {
    if (!Lib().builtFrom) Load();
    return Lib().names;
}

// Clips held elsewhere survive through their shared pointers; the next lookup builds new ones.
void ClipLibrary::Clear() { Lib() = Library(); }

}  // namespace engine

#pragma once
// Every named clip the game plays: synthesised once at start-up (AudioService
// builds the library when created), with <sound folder>/<name>.wav replacing the
// synthesised clip of that name when present and valid. Names:
//   effects   buttonClickClip coinPopClip coinPickClip purchaseClip levelCompleteClip
//             levelfailedClip CrashClip coinsCounting bipClip beepClip changePieceClip
//             cameraShutterClip upgradeClip checkpointSound
//   count     three two one go
//   voices    MaleThanku FemaleThanku MaleScream FemaleScream CallTaxiMan CallTaxiFemale
//             SlowDownMale SlowDownFemale CrazyMale CrazyFemale deathSound1..3
//   loops     engineLoop (pitch follows the engine), rainLoop, menuMusic, cityMusic,
//             stuntMusic; and the horn (play once per press)
// Main thread only.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class ClipLibrary {
public:
    // Builds every clip (again only when the folder differs from the last build).
    static void Load(const std::filesystem::path& soundFolder = {});
    // The clip of that name (building the library first if needed); null, with a
    // warning, for a name it does not know.
    static AudioClipPtr Get(const std::string& name);
    static bool Has(const std::string& name);
    static const std::vector<std::string>& Names();
    // Forgets every clip (tests); the next Get builds them again.
    static void Clear();
};

}  // namespace engine

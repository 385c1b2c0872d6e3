#pragma once
// The interface's sprites, drawn in code into the shared atlas on first use:
// rounded panels and buttons (radius 24, sliced), a soft drop shadow, circles
// and rings, icons (coin, star, fuel, wrench, pause, home, restart, play,
// sound on/off, music, camera, arrows, lock, video, check, close), the gauge
// face and needle, the steering wheel, and the customer mood faces.
// Icons are white so an Image's colour tints them; coins, faces, the gauge and
// the wheel carry their own colours.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"

namespace engine {

class SpriteLibrary {
public:
    // The sprite with that name, or null (with one log line) for an unknown name.
    static std::shared_ptr<Sprite> Get(const std::string& name);
    static std::vector<std::string> Names();
    // The mood faces by the game's index: 0 happy, 1 scared, 2 sad, 3 angry.
    static std::shared_ptr<Sprite> Face(int mood);
};

}  // namespace engine

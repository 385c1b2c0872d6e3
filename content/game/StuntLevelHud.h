#pragma once
// The stunt and parking level's interface, wired to the level controller and
// the intro camera: timer, coin counter, reset and pause buttons, the driving
// controls with brake lights and nitro, the count-down labels and start
// arrows, the passenger banner and parking bar, and the pause, complete,
// failed, chance, video-revive, rate, fade and loading screens.
class GameManagerScript;
class StartCamScript;

namespace engine {
class Image;
}

namespace content {

struct StuntLevelHudParts {
    engine::Image* parkingBar = nullptr;  // the passenger's parking gauge (filled 0..1), hidden
};

StuntLevelHudParts BuildStuntLevelHud(GameManagerScript& game, StartCamScript& intro);

}  // namespace content

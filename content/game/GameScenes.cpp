#include "content/game/GameScenes.h"

#include "engine/core/SceneManager.h"

namespace content {

void RegisterGameScenes(engine::SceneManager& scenes) {
    scenes.Register("Splash", 0, BuildSplash);
    scenes.Register("MainMenu", 1, BuildMainMenu);
    // The menu reached from a finished run is the same menu under its second name.
    scenes.Register("_MainMenu", -1, BuildMainMenu);
    scenes.Register("CityDay", 2, [](engine::Scene& s) { BuildCity(s, false); });
    scenes.Register("CityNight", 3, [](engine::Scene& s) { BuildCity(s, true); });
    scenes.Register("_GamePlay", 4, BuildGamePlay);
    scenes.Register("LoadScreen", 5, BuildLoadScreen);
    scenes.Register("StuntLevel", 6, BuildStuntLevel);
    scenes.Register("game", 7, BuildNumberedLevels);
    scenes.Register("TestTrack", -1, BuildTestTrackWithControls);
}

}  // namespace content

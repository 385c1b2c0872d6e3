#pragma once
// Every named scene of the game and its build index, and the persistent
// services the first scene creates.
//   0 "Splash"    1 "MainMenu" (also "_MainMenu")   2 "CityDay"   3 "CityNight"
//   4 "_GamePlay" 5 "LoadScreen"   6 "StuntLevel"   7 "game"   "TestTrack" (no index)
namespace engine {
class SceneManager;
class Scene;
}  // namespace engine

namespace content {

class CityLayout;

void RegisterGameScenes(engine::SceneManager& scenes);
// The objects that live across scene loads (profile, sound hub, event bridge).
// Safe to call again: the duplicates remove themselves.
void CreatePersistentServices();

void BuildSplash(engine::Scene& scene);
void BuildMainMenu(engine::Scene& scene);
void BuildCity(engine::Scene& scene, bool night);
void BuildGamePlay(engine::Scene& scene);
// The gameplay's objects over the live city (null: none is up), wired to the city's own parts.
void BuildGamePlayObjects(const CityLayout* city);
void BuildLoadScreen(engine::Scene& scene);
void BuildStuntLevel(engine::Scene& scene);
void BuildNumberedLevels(engine::Scene& scene);
void BuildTestTrackWithControls(engine::Scene& scene);

}  // namespace content

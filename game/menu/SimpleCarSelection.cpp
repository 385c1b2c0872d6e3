/*
 * Steps carNum through the vehicle list, hiding every model before showing one, and separately
 * loads scenes by build index.
 */
#include "game/menu/SimpleCarSelection.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

void SimpleCarSelection::ActiveNextVehicle() {
    ++carNum;
    HideAllCars();
    // With three cars, 2 becomes 3 and wraps to 0. An empty list also gives 0, so the check below
    // is still needed before indexing.
    if (carNum >= static_cast<int>(Cars.size())) carNum = 0;
    if (carNum < static_cast<int>(Cars.size()))
        engine::SetActiveIfAlive(Cars[static_cast<size_t>(carNum)], true);
}

void SimpleCarSelection::HideAllCars() {
    for (auto& car : Cars) engine::SetActiveIfAlive(car, false);
}

void SimpleCarSelection::ActiveScene(int num) {
    engine::SceneManager& scenes = engine::Engine::Current().scenes();
    // An empty name marks an index that has no scene.
    if (scenes.NameOfBuildIndex(num).empty()) {
        engine::Debug::Log("No scene at build index " + std::to_string(num));
        return;
    }
    scenes.LoadScene(num);
}

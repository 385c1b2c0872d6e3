#pragma once
// A minimal cycler of vehicle models with a scene switch: each press shows the
// next model of `Cars` (wrapping to the first), and ActiveScene opens a scene
// by build index. For a scene that only lines vehicles up.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class SimpleCarSelection : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> Cars;
    int carNum = 0;

    void Start() override { carNum = 0; }
    void ActiveNextVehicle();
    void HideAllCars();
    // Opens the scene of that build index directly; an index without a scene is logged.
    void ActiveScene(int num);
};

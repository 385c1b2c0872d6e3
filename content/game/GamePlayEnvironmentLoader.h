#pragma once
// The gameplay scene opened on its own (the loading-screen path from the menus)
// has no city under it. BuildGamePlay then creates only this loader: it adds
// the chosen city scene and, once the city is up, builds the gameplay's objects
// into its own scene, so every scene reference is the city's own, exactly as
// when the city adds the gameplay. It removes itself when done.
#include "engine/core/Component.h"

namespace content {

class GamePlayEnvironmentLoader : public engine::Component {
public:
    void Start() override;

private:
    engine::Routine AddCityThenGamePlay();
    void BuildGamePlayHere();
};

}  // namespace content

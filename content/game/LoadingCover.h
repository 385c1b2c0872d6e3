#pragma once
// The loading cover: the full-screen card (night-blue, the game's name, one line
// of text) shown wherever a scene is on its way, so no frame of a load shows an
// empty sky or a half-built city.
#include <string>

#include "engine/core/GameObject.h"

namespace content {

// A canvas of its own holding the cover, drawn over every other canvas and
// taking every tap; under `parent` when one is given.
engine::GameObject* BuildLoadingCover(const std::string& name, const std::string& text,
                                      engine::GameObject* parent = nullptr);

// Gives the scene loader's presentation the cover, once: a tap that starts a
// load shows it in the same frame.
void DecorateSceneLoader();

}  // namespace content

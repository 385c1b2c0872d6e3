#pragma once
#include "engine/core/GameObject.h"

namespace content {
// The newcomer's hint card (top centre, under the timer, above the street ahead) and the subtitle strip
// of the voice lines (bottom centre, over the gauges), with their components.
void BuildHintsAndSubtitles(engine::GameObject* hud);
}  // namespace content

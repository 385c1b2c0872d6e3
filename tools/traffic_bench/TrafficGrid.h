#pragma once
// A synthetic town for traffic tests and benchmarks: a grid of square blocks,
// each ringed by a closed one-way lane of Nodes with a stop line at every
// corner, and a flat walkable navigation input covering the whole grid.
#include <vector>

#include "engine/nav/NavBuildInput.h"

namespace engine {
class GameObject;
class Node;
class WayControl;
}  // namespace engine

struct TrafficGrid {
    std::vector<engine::Node*> nodes;
    std::vector<engine::WayControl*> stopLines;
};

// `blocks` x `blocks` blocks of `blockSize` metres centred on `centreX`,
// `centreZ`; nodes about `spacing` metres apart.
TrafficGrid BuildTrafficGrid(int blocks, float blockSize, float spacing, float centreX = 0,
                             float centreZ = 0);
// A flat walkable square of `halfSize` metres each way around the centre.
engine::NavBuildInput WalkableSquare(float halfSize, float centreX = 0, float centreZ = 0);

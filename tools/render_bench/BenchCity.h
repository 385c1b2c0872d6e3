#pragma once
// The benchmark's scene: a 10x10 grid of 100 m blocks with about 3,000
// buildings and 400 trees merged by StaticBatch, roads, 60 moving cars and 100
// walking people drawn instanced, a sun, a follow camera and a HUD canvas of
// about 20 widgets.
#include <cstddef>

namespace benchcity {

struct CityCounts {
    int buildings = 0, trees = 0, cars = 0, people = 0, widgets = 0, batches = 0;
};

CityCounts BuildCity();

}  // namespace benchcity

#pragma once
// The one seeded game generator. Integer Range is half-open [a, b) and returns
// a when b <= a; float Range is inclusive [a, b]. The mapping from bits to
// values is our own, so a seed replays identically on every platform.
#include <cstdint>

#include "engine/core/Vector3.h"

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1]
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static uint64_t NextBits();
};

// A separate generator for SDK stand-ins, so their draws do not disturb the game's sequence.
class RandomStream {
public:
    explicit RandomStream(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t Next();
    double NextDouble();  // [0, 1)
    int Range(int minInclusive, int maxExclusive);

private:
    uint64_t s_[4];
};

}  // namespace engine

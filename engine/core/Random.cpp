/*
 * Generates repeatable random numbers from a 256-bit state. The static Random functions share the
 * single stream in Game(), so an extra or missing draw shifts every later result. There is no
 * locking, so calls on one stream must not overlap between threads.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {
namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

RandomStream& Game() {
    static RandomStream stream(0x5eed);
    return stream;
}

}  // namespace

void RandomStream::Seed(uint64_t seed) {
    // The four words are distinct, so the state cannot be all zero, which Next could never leave.
    for (auto& s : s_) s = SplitMix(seed);
}

uint64_t RandomStream::Next() {
    // xoshiro256**
    uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

// Keeps the top 53 bits, a double's precision, so the largest result stays below 1.
double RandomStream::NextDouble() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

int RandomStream::Range(int a, int b) {
    if (b <= a) return a;
    // Widened first because b - a can overflow an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Rejection sampling keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = Next();
    while (r >= limit);
    return static_cast<int>(a + static_cast<int64_t>(r % span));
}

void Random::InitState(uint64_t seed) { Game().Seed(seed); }
uint64_t Random::NextBits() { return Game().Next(); }
int Random::Range(int a, int b) { return Game().Range(a, b); }

float Random::value() {
    // 24 random bits over [0, 2^24] so both ends are reachable.
    uint64_t r = Game().Next() % ((1u << 24) + 1);
    return static_cast<float>(r) / static_cast<float>(1u << 24);
}

float Random::Range(float a, float b) { return a + (b - a) * value(); }

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        // Points outside the ball are redrawn, so the number of draws consumed varies.
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 v = insideUnitSphere();
        float m = v.magnitude();
        // Avoids dividing by a length near zero.
        if (m > 1e-3f) return v / m;
    }
}

}  // namespace engine

#pragma once
// Building blocks of the synthesised sounds: oscillators, notes with
// envelopes, noise, filters and level control, all on mono float buffers at
// kRate. Deterministic (own noise generator, never the game's Random), so every
// run builds the same sounds.
#include <cstdint>
#include <vector>

namespace engine::detail::synth {

constexpr int kRate = 48000;

using Buffer = std::vector<float>;

enum class Wave { Sine, Triangle, Square, Pulse25, Saw };

// xorshift32; uniform in [-1, 1].
struct Noise {
    uint32_t state = 0x9E3779B9u;
    explicit Noise(uint32_t seed = 1) : state(seed ? seed * 2654435761u : 0x9E3779B9u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

struct Note {
    double start = 0;       // seconds
    double duration = 0.1;  // seconds, release included
    double freq = 440;      // Hz at the start
    double freqEnd = 0;     // Hz at the end (a glide); 0 = no glide
    float amp = 0.5f;
    Wave wave = Wave::Sine;
    double attack = 0.005;  // seconds of linear rise
    double release = 0.02;  // seconds of linear fall at the end
    double decay = 0;       // time constant of an exponential fall after the attack; 0 = none
    double vibratoHz = 0, vibratoDepth = 0;  // depth as a fraction of the frequency
};

Buffer Silence(double seconds);
float Oscillator(Wave w, double phase);  // phase in cycles
double MidiHz(int note);                 // 69 = A4 = 440 Hz
// Adds a note; with `wrap`, samples past the end continue at the start (seamless loops).
void Add(Buffer& b, const Note& n, bool wrap = false);
// Adds noise under an attack/exponential-decay envelope.
void AddNoise(Buffer& b, double start, double duration, float amp, double attack, double decay, Noise& rng,
              bool wrap = false);
// One-pole low-pass at `cutoff` Hz. The loop form runs the filter round the
// buffer twice, so its state matches at the seam.
void LowPass(Buffer& b, double cutoff);
void LowPassLoop(Buffer& b, double cutoff);
void HighPass(Buffer& b, double cutoff);
// Two-pole band-pass (constant 0 dB peak) with state carried in `z`.
struct BandPass {
    double b0 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    void Set(double centre, double q);
    float Run(float x);
};
// Scales so the largest magnitude is `peak`.
void Normalize(Buffer& b, float peak);
// Mixes `src` into `dst` at `offset` seconds, scaled.
void Mix(Buffer& dst, const Buffer& src, double offset, float gain = 1.0f);
// Crossfades the last `seconds` of `b` into its start and drops them, for noise loops.
void CrossfadeLoop(Buffer& b, double seconds);

}  // namespace engine::detail::synth

/*
 * Builds sounds by adding notes and shaped noise into mono float buffers, then filtering, scaling
 * and joining them. Silence fixes a buffer's length and the other functions work in place; Add,
 * AddNoise and Mix sum onto what is there without growing or clamping it, so the level can pass 1
 * until Normalize sets it. Times arrive in seconds and become sample counts through kRate. Apart
 * from the random generator the caller passes in and the BandPass object, no state survives a
 * call.
 */
#include "engine/audio/detail/Synth.h"

#include <algorithm>
#include <cmath>

namespace engine::detail::synth {
namespace {
constexpr double kPi = 3.14159265358979323846;
}

// Adding 0.5 before the cast rounds to the nearest sample: 0.1 s gives 4800. A negative length
// gives an empty buffer, which Add and AddNoise accept and leave alone.
Buffer Silence(double seconds) {
    return Buffer(static_cast<size_t>(std::max(0.0, seconds) * kRate + 0.5), 0.0f);
}

float Oscillator(Wave w, double phase) {
    // Only the fraction of the cycle counts, and floor keeps it in range for negative phases too:
    // -0.25 becomes 0.75. A triangle is then -1 at 0, 1 at 0.5 and back to 0 at 0.75.
    double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine:
            return static_cast<float>(std::sin(2.0 * kPi * p));
        case Wave::Triangle:
            return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        case Wave::Square:
            return p < 0.5 ? 1.0f : -1.0f;
        case Wave::Pulse25:
            return p < 0.25 ? 1.0f : -1.0f;
        case Wave::Saw:
            return static_cast<float>(2.0 * p - 1.0);
    }
    return 0.0f;
}

double MidiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

void Add(Buffer& b, const Note& n, bool wrap) {
    if (b.empty() || n.duration <= 0 || n.freq <= 0) return;
    const long start = std::lround(n.start * kRate);
    const long count = std::lround(n.duration * kRate);
    const double f1 = n.freqEnd > 0 ? n.freqEnd : n.freq;
    // Glides are exponential, as pitch is heard; the glide and the decay are
    // stepped by one multiplication a sample.
    const double glideStep = count > 1 ? std::pow(f1 / n.freq, 1.0 / static_cast<double>(count - 1)) : 1.0;
    // The decay is a time constant, not a length: with 0.5 s the level is down to 1/e, about 0.37,
    // after 24000 samples.
    const double decayStep = n.decay > 0 ? std::exp(-1.0 / (n.decay * kRate)) : 1.0;
    const double attackSamples = n.attack * kRate, releaseSamples = n.release * kRate;
    // Vibrato as a rotating phasor: one complex multiplication a sample instead of a sine.
    const double vc = std::cos(2.0 * kPi * n.vibratoHz / kRate),
                 vs = std::sin(2.0 * kPi * n.vibratoHz / kRate);
    // The imaginary part is the sine of the vibrato and starts at 0, so a note begins on its true
    // pitch.
    double vibRe = 1.0, vibIm = 0.0;
    const long size = static_cast<long>(b.size());
    long at = wrap ? start % size : start;
    // The remainder keeps the sign of a negative start, so a wrapped note needs one buffer length
    // added to land inside. With a size of 1000, a start of -1200 gives -200 and then 800.
    if (at < 0) at += wrap ? size : 0;
    double phase = 0, f = n.freq, decay = 1.0;
    for (long i = 0; i < count; ++i, ++at) {
        if (at >= size) {
            if (!wrap) break;
            at -= size;
        }
        if (at < 0) continue;
        const double si = static_cast<double>(i);
        double env;
        if (si < attackSamples) {
            // The decay level is not stepped during the attack, so the fall begins from full level
            // when the rise ends.
            env = si / attackSamples;
        } else {
            env = decay;
            decay *= decayStep;
        }
        const double untilEnd = static_cast<double>(count - i);
        // The release multiplies whatever the attack or decay gives, so it also works on notes too
        // short to finish their attack. The count left is at least 1, so a 960-sample release ends
        // on 1/960 and not on a sudden cut.
        if (untilEnd < releaseSamples) env *= untilEnd / releaseSamples;
        double fi = f;
        if (n.vibratoHz > 0) {
            fi *= 1.0 + n.vibratoDepth * vibIm;
            const double re = vibRe * vc - vibIm * vs;
            vibIm = vibRe * vs + vibIm * vc;
            vibRe = re;
        }
        b[static_cast<size_t>(at)] += static_cast<float>(env) * n.amp * Oscillator(n.wave, phase);
        // Phase is summed sample by sample and not computed from the time, so a glide or vibrato
        // changes the pitch without a jump in the wave.
        phase += fi / kRate;
        if (phase >= 1.0) phase -= std::floor(phase);
        f *= glideStep;
    }
}

void AddNoise(Buffer& b, double start, double duration, float amp, double attack, double decay, Noise& rng,
              bool wrap) {
    if (b.empty()) return;
    const long s = std::lround(start * kRate), count = std::lround(duration * kRate);
    // Noise has no release setting; a fixed 5 ms fade, 240 samples, keeps its end from clicking.
    const double attackSamples = attack * kRate, tailSamples = 0.005 * kRate;
    const double decayStep = decay > 0 ? std::exp(-1.0 / (decay * kRate)) : 1.0;
    double level = 1.0;
    for (long i = 0; i < count; ++i) {
        long at = s + i;
        if (wrap)
            at %= static_cast<long>(b.size());
        else if (at < 0 || at >= static_cast<long>(b.size()))
            break;
        const double si = static_cast<double>(i);
        double env;
        if (si < attackSamples) {
            env = si / attackSamples;
        } else {
            env = level;
            level *= decayStep;
        }
        const double untilEnd = static_cast<double>(count - i);
        if (untilEnd < tailSamples) env *= untilEnd / tailSamples;
        b[static_cast<size_t>(at)] += static_cast<float>(env) * amp * rng.Next();
    }
}

namespace {
// The share of the gap to the input that the filter closes in one sample. A cutoff of 1000 Hz
// gives 1 - exp(-0.131), about 0.12; a higher cutoff brings it nearer to 1.
float OnePoleCoefficient(double cutoff) {
    return static_cast<float>(1.0 - std::exp(-2.0 * kPi * cutoff / kRate));
}

// A filter ringing out over silence sinks into subnormal floats, which are many
// times slower to compute with; far below hearing, the state is simply 0.
inline float Flush(float v) { return std::fabs(v) < 1e-20f ? 0.0f : v; }
inline double Flush(double v) { return std::fabs(v) < 1e-30 ? 0.0 : v; }

float OnePole(float y, float x, float a) { return Flush(y + a * (x - y)); }
}  // namespace

void LowPass(Buffer& b, double cutoff) {
    float a = OnePoleCoefficient(cutoff), y = 0;
    for (float& x : b) x = y = OnePole(y, x, a);
}

void LowPassLoop(Buffer& b, double cutoff) {
    float a = OnePoleCoefficient(cutoff), y = 0;
    for (float x : b) y = OnePole(y, x, a);  // warm up on one lap: the state the seam will see
    for (float& x : b) x = y = OnePole(y, x, a);
}

// Subtracts a running low-pass from the signal, leaving what changes faster than the cutoff.
void HighPass(Buffer& b, double cutoff) {
    float a = OnePoleCoefficient(cutoff), low = 0;
    for (float& x : b) {
        low = OnePole(low, x, a);
        x -= low;
    }
}

// Coefficients are divided by a0 here so Run need not do it. The middle input coefficient of this
// filter is 0, which is why there is no b1. The past samples are left alone, so the centre can be
// moved between Run calls without restarting the filter; q must be above 0.
void BandPass::Set(double centre, double q) {
    double w = 2.0 * kPi * centre / kRate, alpha = std::sin(w) / (2.0 * q), a0 = 1.0 + alpha;
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2.0 * std::cos(w) / a0;
    a2 = (1.0 - alpha) / a0;
}

float BandPass::Run(float x) {
    double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    // The order matters: each older value is saved before the newer one replaces it. x1 takes no
    // part in the sum but is the next call's x2.
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = Flush(y);
    return static_cast<float>(y);
}

void Normalize(Buffer& b, float peak) {
    float m = 0;
    for (float x : b) m = std::max(m, std::fabs(x));
    // A silent or empty buffer has no peak to scale from; dividing by it would fill the buffer
    // with invalid numbers.
    if (m <= 0) return;
    float g = peak / m;
    for (float& x : b) x *= g;
}

// A negative offset counts as 0, and whatever of the source runs past the end of the destination
// is dropped.
void Mix(Buffer& dst, const Buffer& src, double offset, float gain) {
    size_t at = static_cast<size_t>(std::max(0.0, offset) * kRate + 0.5);
    for (size_t i = 0; i < src.size() && at + i < dst.size(); ++i) dst[at + i] += src[i] * gain;
}

void CrossfadeLoop(Buffer& b, double seconds) {
    // Limiting the fade to half the buffer keeps the head being written and the tail being read
    // apart. One second with a 0.1 s fade has 4800 fade samples and comes out 43200 long.
    size_t f = std::min(b.size() / 2, static_cast<size_t>(seconds * kRate));
    if (f == 0) return;
    size_t n = b.size() - f;
    // Equal-power weights: uncorrelated noise keeps its level through the fade.
    for (size_t i = 0; i < f; ++i) {
        double u = (static_cast<double>(i) + 0.5) / static_cast<double>(f);
        // At the start the tail has nearly full weight, so the first sample follows on from the
        // last one kept, b[n - 1], when the loop comes round. The squares of the two weights add
        // up to 1.
        b[i] = static_cast<float>(b[i] * std::sin(0.5 * kPi * u) + b[n + i] * std::cos(0.5 * kPi * u));
    }
    b.resize(n);
}

}  // namespace engine::detail::synth

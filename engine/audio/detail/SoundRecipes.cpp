/*
 * Synthesises the game's effects, voice cues and loops from tones and noise, and lists them by
 * name. A recipe starts from a silent buffer, adds its notes and noise bursts, filters where
 * needed and sets its level last, because filtering and adding both change the peak. Fixed noise
 * seeds make a recipe repeatable. The voice cues share one formant synthesiser, VoiceCue, and
 * differ just in their syllables, breath and seed. SoundRecipes returns the table that ties names
 * to these functions and to the music loops.
 */
#include "engine/audio/detail/SoundRecipes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace engine::detail {
namespace {

using namespace synth;

constexpr float kEffectPeak = 0.4f;  // interface and game effects
constexpr float kVoicePeak = 0.45f;  // voice-line cues sit a little above the effects

// Builds a note from the values most recipes need. The fields it leaves alone, such as attack,
// decay, release, end frequency and vibrato, keep their Note defaults until the caller changes
// them.
Note Tone(double start, double dur, double freq, float amp, Wave w = Wave::Sine) {
    Note n;
    n.start = start;
    n.duration = dur;
    n.freq = freq;
    n.amp = amp;
    n.wave = w;
    return n;
}

// --- interface and game effects -------------------------------------------

Buffer ButtonClick() {  // a 20 ms tick
    Buffer b = Silence(0.02);
    Note n = Tone(0, 0.02, 1800, 1.0f);
    n.attack = 0.0005;
    n.decay = 0.004;
    n.release = 0.003;
    Add(b, n);
    Noise rng(11);
    // A 6 ms noise burst on top of the tone gives the tick its hard edge.
    AddNoise(b, 0, 0.006, 0.3f, 0.0005, 0.0015, rng);
    LowPass(b, 7000);
    Normalize(b, 0.35f);
    return b;
}

Buffer CoinPop() {  // a quick upward blip
    Buffer b = Silence(0.09);
    Note n = Tone(0, 0.09, 500, 1.0f);
    // An end frequency makes the note glide, here from 500 up to 1500 Hz within 90 ms.
    n.freqEnd = 1500;
    n.decay = 0.03;
    Add(b, n);
    Normalize(b, kEffectPeak);
    return b;
}

Buffer CoinPick() {  // two rising sine notes
    Buffer b = Silence(0.32);
    Note a = Tone(0, 0.08, 988, 1.0f);  // B5
    a.release = 0.01;
    // Starts 10 ms before the first note ends, so there is no gap, and finishes at 0.32 s, exactly
    // the buffer's length.
    Note c = Tone(0.07, 0.25, 1319, 1.0f);  // E6
    c.decay = 0.08;
    Add(b, a);
    Add(b, c);
    // Copied after c's decay is set, so the shimmer starts and fades with it, an octave higher at
    // 2638 Hz.
    Note shimmer = c;
    shimmer.freq *= 2;
    shimmer.amp = 0.15f;
    Add(b, shimmer);
    Normalize(b, kEffectPeak);
    return b;
}

Buffer Purchase() {  // an arpeggio up to the octave
    Buffer b = Silence(0.5);
    const int notes[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) {
        // Notes start 70 ms apart but last 90 ms, so they overlap slightly. The last starts at
        // 0.21 s and rings until 0.49 s, just inside the buffer.
        Note n = Tone(i * 0.07, i == 3 ? 0.28 : 0.09, MidiHz(notes[i]), 0.8f, Wave::Triangle);
        n.decay = i == 3 ? 0.1 : 0.04;
        Add(b, n);
    }
    Normalize(b, kEffectPeak);
    return b;
}

Buffer LevelComplete() {  // a short fanfare on a major chord
    Buffer b = Silence(1.3);
    const int run[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) {
        Note n = Tone(i * 0.12, 0.13, MidiHz(run[i]), 0.6f, Wave::Square);
        n.decay = 0.1;
        Add(b, n);
    }
    // The run's three notes an octave higher, now together. The run ends at 0.37 s, and the chord
    // lasts from 0.38 to 1.28 s of the 1.3 s buffer.
    for (int m : {84, 88, 91}) {
        Note n = Tone(0.38, 0.9, MidiHz(m), 0.35f, Wave::Square);
        n.decay = 0.35;
        n.release = 0.2;
        n.vibratoHz = 5.5;
        n.vibratoDepth = 0.004;
        Add(b, n);
    }
    LowPass(b, 3500);
    Normalize(b, 0.45f);
    return b;
}

Buffer LevelFailed() {  // a falling sigh of four notes
    Buffer b = Silence(1.3);
    const int run[] = {67, 66, 65, 64};
    for (int i = 0; i < 4; ++i) {
        // Each note is a semitone below the one before. The last starts at 0.66 s and is held
        // until 1.21 s, with a slow release and a wide vibrato.
        Note n = Tone(i * 0.22, i == 3 ? 0.55 : 0.22, MidiHz(run[i]), 0.6f, Wave::Triangle);
        n.release = i == 3 ? 0.25 : 0.03;
        if (i == 3) {
            n.vibratoHz = 5;
            n.vibratoDepth = 0.012;
        }
        Add(b, n);
    }
    Normalize(b, 0.45f);
    return b;
}

Buffer Crash() {  // a noise burst over a low thump
    Buffer b = Silence(0.7);
    Noise rng(23);
    AddNoise(b, 0, 0.7, 1.0f, 0.002, 0.12, rng);
    // Short bursts at 0.05, 0.12, 0.19 and 0.26 s break up the long decay of the main one.
    for (int i = 0; i < 4; ++i) AddNoise(b, 0.05 + i * 0.07, 0.05, 0.5f, 0.001, 0.015, rng);  // crunches
    // Filtered before the thump goes in, so only the noise is dulled.
    LowPass(b, 3000);
    Note thump = Tone(0, 0.3, 90, 1.2f);
    thump.freqEnd = 40;
    thump.decay = 0.08;
    Add(b, thump);
    Normalize(b, 0.5f);
    return b;
}

Buffer CoinsCounting() {  // quick ticks climbing in pitch
    Buffer b = Silence(0.8);
    for (int i = 0; i < 12; ++i) {
        // The twelfth tick starts at 0.682 s and has climbed to 2240 Hz.
        Note n = Tone(i * 0.062, 0.03, 1800 + i * 40.0, 1.0f);
        n.decay = 0.008;
        n.release = 0.005;
        Add(b, n);
    }
    Normalize(b, 0.35f);
    return b;
}

Buffer Bip() {
    Buffer b = Silence(0.08);
    Add(b, Tone(0, 0.08, 1000, 1.0f));
    Normalize(b, 0.35f);
    return b;
}

Buffer Beep() {
    Buffer b = Silence(0.15);
    Add(b, Tone(0, 0.15, 660, 1.0f, Wave::Square));
    // Softens the square wave: its third harmonic, 1980 Hz, lies below the cutoff and its fifth,
    // 3300 Hz, above.
    LowPass(b, 2500);
    Normalize(b, 0.35f);
    return b;
}

Buffer ChangePiece() {  // a soft whoosh and a click
    Buffer b = Silence(0.18);
    Noise rng(31);
    // The slow 60 ms attack makes the noise swell instead of strike; the click follows at 0.11 s,
    // while it is dying away.
    AddNoise(b, 0, 0.16, 1.0f, 0.06, 0.04, rng);
    LowPass(b, 1800);
    Note click = Tone(0.11, 0.05, 700, 0.6f);
    click.freqEnd = 950;
    click.decay = 0.015;
    Add(b, click);
    Normalize(b, 0.35f);
    return b;
}

Buffer CameraShutter() {  // two mechanical clicks
    Buffer b = Silence(0.16);
    Noise rng(41);
    AddNoise(b, 0, 0.03, 1.0f, 0.0005, 0.006, rng);
    AddNoise(b, 0.09, 0.04, 0.8f, 0.0005, 0.01, rng);
    LowPass(b, 5000);
    Normalize(b, kEffectPeak);
    return b;
}

Buffer Upgrade() {  // a rising sweep into a chime
    Buffer b = Silence(0.6);
    Note sweep = Tone(0, 0.32, 400, 0.5f, Wave::Saw);
    sweep.freqEnd = 1200;
    sweep.attack = 0.03;
    Add(b, sweep);
    // Must come before the chime is added, so that the sweep's saw harmonics are dulled and the
    // chime is not.
    LowPass(b, 2500);
    Note chime = Tone(0.3, 0.3, 1319, 0.8f);
    chime.decay = 0.1;
    Add(b, chime);
    Normalize(b, kEffectPeak);
    return b;
}

Buffer CountBeep() {  // "three", "two", "one": 440 Hz
    Buffer b = Silence(0.16);
    Add(b, Tone(0, 0.16, 440, 1.0f));
    // A faint octave above the main tone adds some brightness.
    Add(b, Tone(0, 0.16, 880, 0.15f, Wave::Triangle));
    Normalize(b, kEffectPeak);
    return b;
}

Buffer Go() {  // "go": 880 Hz, longer
    Buffer b = Silence(0.42);
    Note n = Tone(0, 0.42, 880, 1.0f);
    // The longer release lets the final signal fade, where the count beeps end more abruptly.
    n.release = 0.12;
    Add(b, n);
    Add(b, Tone(0, 0.42, 1760, 0.12f, Wave::Triangle));
    Normalize(b, 0.45f);
    return b;
}

Buffer Checkpoint() {  // a two-note bell
    Buffer b = Silence(0.45);
    Note a = Tone(0, 0.2, MidiHz(79), 0.8f);
    a.decay = 0.08;
    // Enters while the first note is still sounding, a fifth (7 semitones) higher, and ends with
    // the buffer at 0.45 s.
    Note c = Tone(0.1, 0.35, MidiHz(86), 0.8f);
    c.decay = 0.12;
    Add(b, a);
    Add(b, c);
    Normalize(b, kEffectPeak);
    return b;
}

// --- voice-line cues --------------------------------------------------------
// Not words: a short sung contour through vowel formants, so the line shown as a
// subtitle has a voice of the right kind (male or female, thanks or fright).

struct Syllable {
    // The cues fill these fields by position: {0.30, 250, 480, 'a', 0.0, 0.03} is 0.3 s rising
    // from 250 to 480 Hz on an a, with no gap after it and 3% vibrato. Both pitches must be above
    // zero, since VoiceCue divides by one and raises their ratio to a power.
    double duration;
    double f0Start, f0End;  // Hz
    char vowel;             // a e i o u
    double gapAfter = 0.03;
    double vibrato = 0;  // depth, fraction of f0
};

// Gives the three resonance frequencies, in Hz, that make a vowel recognisable. Any letter other
// than e, i, o or u is treated as a.
void Formants(char vowel, double out[3]) {
    switch (vowel) {
        case 'e':
            out[0] = 530, out[1] = 1840, out[2] = 2480;
            break;
        case 'i':
            out[0] = 300, out[1] = 2200, out[2] = 3000;
            break;
        case 'o':
            out[0] = 570, out[1] = 840, out[2] = 2410;
            break;
        case 'u':
            out[0] = 320, out[1] = 870, out[2] = 2240;
            break;
        default:
            out[0] = 730, out[1] = 1090, out[2] = 2440;
            break;
    }
}

// Sends a buzzing saw plus some breath noise through three band-pass filters tuned to each
// syllable's vowel, while the pitch glides from f0Start to f0End. The syllables are laid end to
// end with their gaps.
Buffer VoiceCue(bool female, std::initializer_list<Syllable> syllables, float breath = 0.05f,
                uint32_t seed = 7) {
    // Room for the 0.02 s lead-in and a 0.03 s tail. The male thanks comes to 0.05 + 0.16 + 0.03 +
    // 0.26 + 0.03 = 0.53 s.
    double total = 0.05;
    for (const auto& s : syllables) total += s.duration + s.gapAfter;
    Buffer b = Silence(total);
    BandPass formant[3];
    const float formantGain[3] = {1.0f, 0.55f, 0.25f};
    const double scale = female ? 1.17 : 1.0;  // shorter vocal tract
    Noise rng(seed);
    double phase = 0, t0 = 0.02;
    for (const auto& s : syllables) {
        double f[3];
        Formants(s.vowel, f);
        for (int k = 0; k < 3; ++k) formant[k].Set(f[k] * scale, 6.0 + 2.0 * k);
        const long start = std::lround(t0 * kRate), count = std::lround(s.duration * kRate);
        // The factor per sample that takes f0Start to f0End over count samples, which sounds even
        // because pitch is heard in ratios. The lower limit of 1 avoids dividing by zero for a
        // tiny duration.
        const double glide = std::pow(s.f0End / s.f0Start, 1.0 / static_cast<double>(std::max(1L, count)));
        double f0 = s.f0Start;
        for (long i = 0; i < count && start + i < static_cast<long>(b.size()); ++i, f0 *= glide) {
            double t = static_cast<double>(i) / kRate;
            // The 6 Hz vibrato is applied to a copy, so the wobble never builds up in f0 itself.
            double f =
                s.vibrato > 0 ? f0 * (1.0 + s.vibrato * std::sin(2.0 * 3.14159265358979 * 6.0 * t)) : f0;
            // Fades in over 25 ms and out over the last 50 ms, so syllables do not click. A 0.16 s
            // syllable is at full level from 0.025 to 0.11 s.
            double env = std::min({1.0, t / 0.025, (s.duration - t) / 0.05});
            float source = Oscillator(Wave::Saw, phase) + breath * rng.Next();
            // Phase is summed in cycles instead of computed from f times t, which would make the
            // wave jump whenever the pitch changes.
            phase += f / kRate;
            float y = 0;
            for (int k = 0; k < 3; ++k) y += formantGain[k] * formant[k].Run(source);
            b[static_cast<size_t>(start + i)] += static_cast<float>(env) * y;
        }
        t0 += s.duration + s.gapAfter;
    }
    LowPass(b, 4500);
    Normalize(b, kVoicePeak);
    return b;
}

// Two syllables, a then u: a small rise followed by a fall. The female version keeps the timing
// and vowels and raises the pitch.
Buffer MaleThanks() { return VoiceCue(false, {{0.16, 130, 150, 'a'}, {0.26, 150, 110, 'u'}}); }
Buffer FemaleThanks() { return VoiceCue(true, {{0.16, 230, 260, 'a'}, {0.26, 260, 200, 'u'}}); }
// Breath of 0.3 instead of the default 0.05 makes the voice hoarse. The second syllable follows
// without a gap, at the 480 Hz where the first ended.
Buffer MaleScream() {
    return VoiceCue(false, {{0.30, 250, 480, 'a', 0.0, 0.03}, {0.45, 480, 300, 'a', 0.0, 0.04}}, 0.3f, 13);
}
Buffer FemaleScream() {
    return VoiceCue(true, {{0.30, 420, 800, 'a', 0.0, 0.03}, {0.45, 800, 500, 'a', 0.0, 0.04}}, 0.3f, 17);
}
// The second syllable starts higher and keeps rising, as a call does; the slow-down cues fall
// instead.
Buffer CallTaxiMale() { return VoiceCue(false, {{0.14, 140, 160, 'a'}, {0.30, 180, 230, 'i'}}); }
Buffer CallTaxiFemale() { return VoiceCue(true, {{0.14, 240, 270, 'a'}, {0.30, 300, 380, 'i'}}); }
Buffer SlowDownMale() { return VoiceCue(false, {{0.22, 170, 150, 'o'}, {0.30, 165, 110, 'a'}}); }
Buffer SlowDownFemale() { return VoiceCue(true, {{0.22, 300, 270, 'o'}, {0.30, 290, 200, 'a'}}); }
// The 6% vibrato on the second syllable sways a 220 Hz pitch by about 13 Hz either way.
Buffer CrazyMale() { return VoiceCue(false, {{0.18, 150, 210, 'e'}, {0.30, 220, 140, 'i', 0.03, 0.06}}); }
Buffer CrazyFemale() { return VoiceCue(true, {{0.18, 260, 360, 'e'}, {0.30, 380, 240, 'i', 0.03, 0.06}}); }
// The three death cues use the male formants and sink to about half their starting pitch or lower,
// with plenty of breath.
Buffer Death1() { return VoiceCue(false, {{0.5, 160, 80, 'o'}}, 0.3f, 19); }
Buffer Death2() { return VoiceCue(false, {{0.35, 200, 110, 'a', 0.0}, {0.3, 110, 80, 'u'}}, 0.25f, 29); }
Buffer Death3() { return VoiceCue(false, {{0.6, 140, 70, 'u'}}, 0.35f, 37); }

// --- loops and the horn -----------------------------------------------------

Buffer EngineLoop() {
    // One second holding whole cycles of everything (60 Hz saw, 30 Hz sub, a 10 Hz
    // firing wobble), so it loops without a seam; the vehicle bends it with pitch.
    Buffer b = Silence(1.0);
    // Over one second the parts complete 60, 30 and 10 cycles, so the last sample leads straight
    // into the first. A new length or frequency must keep those counts whole.
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double wobble = 1.0 + 0.15 * std::sin(2.0 * 3.14159265358979 * 10.0 * t);
        b[i] = static_cast<float>(
            wobble * (Oscillator(Wave::Saw, 60.0 * t) + 0.35 * Oscillator(Wave::Square, 30.0 * t)));
    }
    LowPassLoop(b, 500);
    LowPassLoop(b, 900);
    Normalize(b, 0.45f);
    return b;
}

Buffer Horn() {  // two detuned square waves, beating slowly
    Buffer b = Silence(0.6);
    // Tones 8 Hz apart drift in and out of step eight times a second, which gives the horn its
    // rough edge.
    for (double f : {415.0, 423.0}) {
        Note n = Tone(0, 0.6, f, 0.5f, Wave::Square);
        n.attack = 0.008;
        n.release = 0.04;
        Add(b, n);
    }
    LowPass(b, 2500);
    Normalize(b, 0.5f);
    return b;
}

Buffer RainLoop() {
    const double fade = 0.2;
    Buffer b = Silence(3.0 + fade);
    Noise rng(53);
    for (float& x : b) x = rng.Next() * 0.5f;
    LowPass(b, 5000);
    HighPass(b, 300);
    Buffer drops = Silence(3.0 + fade);
    for (int i = 0; i < 90; ++i) {  // scattered heavier drops
        // Scales the noise value to a start time from 0 to 3.17 s, so a 20 ms drop still fits into
        // the 3.2 s buffer.
        double at = (rng.Next() * 0.5 + 0.5) * (3.0 + fade - 0.03);
        AddNoise(drops, at, 0.02, 0.6f, 0.0005, 0.004, rng);
    }
    LowPass(drops, 3000);
    Mix(b, drops, 0);
    // The extra 0.2 s rendered above is there for this blend of end into start, as random noise
    // has no matching ends of its own.
    CrossfadeLoop(b, fade);
    Normalize(b, 0.3f);
    return b;
}

}  // namespace

// The table is built on the first call and the same one is returned afterwards. It holds
// functions, so no sound is synthesised until a caller runs an entry. The three count names share
// one beep.
const std::vector<SoundRecipe>& SoundRecipes() {
    static const std::vector<SoundRecipe> recipes = {
        {"buttonClickClip", ButtonClick},
        {"coinPopClip", CoinPop},
        {"coinPickClip", CoinPick},
        {"purchaseClip", Purchase},
        {"levelCompleteClip", LevelComplete},
        {"levelfailedClip", LevelFailed},
        {"CrashClip", Crash},
        {"coinsCounting", CoinsCounting},
        {"bipClip", Bip},
        {"beepClip", Beep},
        {"changePieceClip", ChangePiece},
        {"cameraShutterClip", CameraShutter},
        {"upgradeClip", Upgrade},
        {"three", CountBeep},
        {"two", CountBeep},
        {"one", CountBeep},
        {"go", Go},
        {"MaleThanku", MaleThanks},
        {"FemaleThanku", FemaleThanks},
        {"MaleScream", MaleScream},
        {"FemaleScream", FemaleScream},
        {"CallTaxiMan", CallTaxiMale},
        {"CallTaxiFemale", CallTaxiFemale},
        {"SlowDownMale", SlowDownMale},
        {"SlowDownFemale", SlowDownFemale},
        {"CrazyMale", CrazyMale},
        {"CrazyFemale", CrazyFemale},
        {"checkpointSound", Checkpoint},
        {"deathSound1", Death1},
        {"deathSound2", Death2},
        {"deathSound3", Death3},
        {"engineLoop", EngineLoop},
        {"horn", Horn},
        {"rainLoop", RainLoop},
        {"menuMusic", MenuMusic},
        {"cityMusic", CityMusic},
        {"stuntMusic", StuntMusic},
    };
    return recipes;
}

}  // namespace engine::detail

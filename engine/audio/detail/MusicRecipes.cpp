// The three music loops: four bars of a chiptune-ish band (pulse lead with an
// echo, arpeggio, triangle bass, noise drums). Everything sits on a grid of
// whole samples per sixteenth, and notes that ring past the end wrap round to
// the start, so each loop is seamless.
#include <cmath>

#include "engine/audio/detail/SoundRecipes.h"

namespace engine::detail {
namespace {

using namespace synth;

// One bar of harmony. The root drives the bass directly and the arpeggio two octaves higher; minor
// only changes the third, from 4 semitones to 3.
struct Chord {
    int root;  // MIDI note of the bass root (octave 2-3)
    bool minor;
};

// A lead note placed by bar and sixteenth. In the 96 bpm song, {1, 4, 4, 76} starts at step 20,
// about 3.125 s in, and lasts 0.625 s.
struct MelodyNote {
    int bar, step, length;  // sixteenths
    int midi;
};

// Everything that distinguishes one song from another. The number of chords sets the length, so
// melody bars should stay below it. The songs fill this with designated initialisers, which must
// follow the order of declaration here.
struct Arrangement {
    double bpm;
    std::vector<Chord> chords;  // one per bar
    std::vector<MelodyNote> melody;
    int bassEvery;     // sixteenths between bass notes
    bool bassOctaves;  // alternate root and octave
    int arpEvery;      // sixteenths between arpeggio notes; 0 = none
    bool kick, snare;
    int hatEvery;  // 0 = no hats
    Wave lead;
    uint32_t seed;
};

// Writes bass, arpeggio and drums bar by bar, then the melody, into buffers of the final loop
// length, and filters and mixes them at the end. The lead and hats have their own buffers so that
// each can be filtered without touching the rest.
Buffer Render(const Arrangement& a) {
    // Rounding the step rather than the whole song keeps every bar equally long. At 120 bpm a
    // sixteenth is 60 / 120 / 4 = 0.125 s, so four bars of 16 steps last 8 s.
    const int stepSamples = static_cast<int>(std::lround(kRate * 60.0 / a.bpm / 4.0));
    const int bars = static_cast<int>(a.chords.size());
    const int steps = 16 * bars;
    Buffer song(static_cast<size_t>(stepSamples) * static_cast<size_t>(steps), 0.0f);
    Buffer hats(song.size(), 0.0f), lead(song.size(), 0.0f);
    auto at = [&](int step) { return static_cast<double>(step) * stepSamples / kRate; };
    const double stepSec = static_cast<double>(stepSamples) / kRate;
    // Snares and hats share this one generator, so adding or reordering noise hits also changes
    // the noise of the later ones.
    Noise rng(a.seed);

    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = a.chords[static_cast<size_t>(bar)];
        const int third = c.minor ? 3 : 4;
        // bassEvery must be above zero, or this loop never advances.
        for (int s = 0; s < 16; s += a.bassEvery) {
            Note n;
            n.start = at(bar * 16 + s);
            n.duration = stepSec * a.bassEvery * 0.9;
            // With bassEvery 2, steps 0, 4, 8 and 12 play the root and steps 2, 6, 10 and 14 the
            // note 12 semitones up.
            n.freq = MidiHz(c.root + (a.bassOctaves && (s / a.bassEvery) % 2 ? 12 : 0));
            n.amp = 0.45f;
            n.wave = Wave::Triangle;
            n.decay = 0.5;
            Add(song, n, true);
        }
        if (a.arpEvery > 0) {
            // Semitones above the root: root, third, fifth, third. A C major bar with root 48
            // cycles through 72, 76, 79, 76, and k restarts with each bar.
            const int tones[] = {0, third, 7, third};
            for (int s = 0, k = 0; s < 16; s += a.arpEvery, ++k) {
                Note n;
                n.start = at(bar * 16 + s);
                n.duration = stepSec * a.arpEvery;
                n.freq = MidiHz(c.root + 24 + tones[k % 4]);
                n.amp = 0.09f;
                n.wave = Wave::Pulse25;
                n.decay = 0.06;
                Add(song, n, true);
            }
        }
        for (int beat = 0; beat < 4; ++beat) {
            const int s = bar * 16 + beat * 4;
            // Up to 130 bpm the kick falls on the first and third beats; faster songs get it on
            // all four.
            if (a.kick && (beat % 2 == 0 || a.bpm > 130)) {
                Note k;
                k.start = at(s);
                k.duration = 0.16;
                k.freq = 130;
                k.freqEnd = 45;
                k.amp = 0.8f;
                k.decay = 0.05;
                k.attack = 0.001;
                Add(song, k, true);
            }
            if (a.snare && beat % 2 == 1) {
                AddNoise(song, at(s), 0.15, 0.3f, 0.001, 0.05, rng, true);
                Note body;
                body.start = at(s);
                body.duration = 0.08;
                body.freq = 190;
                body.amp = 0.25f;
                body.wave = Wave::Triangle;
                body.decay = 0.03;
                Add(song, body, true);
            }
        }
        // Starting at half the spacing puts hats between the beats: hatEvery 2 gives steps 1, 3, 5
        // and so on. With hatEvery 1 the halving yields 0, so every step has one.
        if (a.hatEvery > 0)
            for (int s = a.hatEvery / 2; s < 16; s += a.hatEvery)
                AddNoise(hats, at(bar * 16 + s), 0.04, 0.18f, 0.0005, 0.01, rng, true);
    }
    for (const MelodyNote& m : a.melody) {
        Note n;
        n.start = at(m.bar * 16 + m.step);
        n.duration = stepSec * m.length;
        n.freq = MidiHz(m.midi);
        n.amp = 0.2f;
        n.wave = a.lead;
        n.attack = 0.01;
        n.decay = 0.4;
        n.release = 0.03;
        n.vibratoHz = 5.0;
        n.vibratoDepth = 0.004;
        Add(lead, n, true);
    }
    LowPassLoop(lead, 4000);
    HighPass(hats, 6000);  // high-pass of noise: the seam is noise too, unheard
    // The lead with an echo three sixteenths later, wrapping round the loop.
    const size_t echo = static_cast<size_t>(stepSamples) * 3, n = song.size();
    // Adding n before subtracting echo keeps the unsigned index from going below zero. At i = 0 it
    // reads the lead three steps before the end, so the tail's echo is heard at the start. Any
    // song of at least one bar is longer than the echo.
    for (size_t i = 0; i < n; ++i) song[i] += lead[i] + 0.3f * lead[(i + n - echo) % n] + hats[i];
    LowPassLoop(song, 9000);
    Normalize(song, 0.35f);
    return song;
}

}  // namespace

// With no snare or hats nothing draws from the noise generator, so the seed has no effect here.
// The bass plays twice a bar, and the loop lasts about 10 s.
Buffer MenuMusic() {  // relaxed, C major: C Am F G
    return Render({
        .bpm = 96,
        .chords = {{48, false}, {45, true}, {41, false}, {43, false}},
        .melody = {{0, 0, 4, 76},
                   {0, 4, 4, 79},
                   {0, 8, 2, 76},
                   {0, 10, 2, 74},
                   {0, 12, 4, 72},
                   {1, 0, 4, 72},
                   {1, 4, 4, 76},
                   {1, 8, 6, 81},
                   {1, 14, 2, 79},
                   {2, 0, 4, 77},
                   {2, 4, 4, 81},
                   {2, 8, 4, 84},
                   {2, 12, 4, 81},
                   {3, 0, 6, 79},
                   {3, 6, 2, 77},
                   {3, 8, 4, 76},
                   {3, 12, 4, 74}},
        .bassEvery = 8,
        .bassOctaves = false,
        .arpEvery = 2,
        .kick = false,
        .snare = false,
        .hatEvery = 0,
        .lead = Wave::Triangle,
        .seed = 101,
    });
}

// The melody fills the first half of bars one to three with lengths 3, 3 and 2, against a bass on
// every second step. At 120 bpm the kick stays on two beats a bar.
Buffer CityMusic() {  // upbeat, F major: F C Dm Bb
    return Render({
        .bpm = 120,
        .chords = {{41, false}, {48, false}, {38, true}, {46, false}},
        .melody = {{0, 0, 3, 81},
                   {0, 3, 3, 84},
                   {0, 6, 2, 81},
                   {0, 8, 4, 77},
                   {0, 12, 4, 79},
                   {1, 0, 3, 76},
                   {1, 3, 3, 79},
                   {1, 6, 2, 84},
                   {1, 8, 4, 79},
                   {1, 12, 4, 76},
                   {2, 0, 3, 77},
                   {2, 3, 3, 81},
                   {2, 6, 2, 86},
                   {2, 8, 4, 84},
                   {2, 12, 4, 81},
                   {3, 0, 4, 82},
                   {3, 4, 4, 81},
                   {3, 8, 4, 79},
                   {3, 12, 4, 84}},
        .bassEvery = 2,
        .bassOctaves = true,
        .arpEvery = 0,
        .kick = true,
        .snare = true,
        .hatEvery = 2,
        .lead = Wave::Pulse25,
        .seed = 202,
    });
}

// Being above 130 bpm, this song gets a kick on every beat. Arpeggio and hats both run on all
// sixteen steps, and the loop lasts about 6.9 s.
Buffer StuntMusic() {  // driving, A minor: Am F C G
    return Render({
        .bpm = 140,
        .chords = {{45, true}, {41, false}, {48, false}, {43, false}},
        .melody = {{0, 0, 2, 81},  {0, 2, 2, 84},  {0, 4, 4, 88}, {0, 8, 2, 86}, {0, 10, 2, 84},
                   {0, 12, 4, 83}, {1, 0, 2, 81},  {1, 2, 2, 84}, {1, 4, 4, 89}, {1, 8, 2, 88},
                   {1, 10, 2, 84}, {1, 12, 4, 81}, {2, 0, 2, 79}, {2, 2, 2, 84}, {2, 4, 4, 88},
                   {2, 8, 4, 91},  {2, 12, 4, 88}, {3, 0, 4, 86}, {3, 4, 4, 83}, {3, 8, 4, 79},
                   {3, 12, 2, 83}, {3, 14, 2, 86}},
        .bassEvery = 2,
        .bassOctaves = true,
        .arpEvery = 1,
        .kick = true,
        .snare = true,
        .hatEvery = 1,
        .lead = Wave::Square,
        .seed = 303,
    });
}

}  // namespace engine::detail

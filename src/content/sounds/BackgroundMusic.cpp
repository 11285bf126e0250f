/*
 * Composes the background music from note tables and renders it into one looping buffer.
 * MakeBackgroundMusic goes through the chords bar by bar and lets the pad, bass, arpeggio and
 * shaker each add their voices at the bar's start time, then lays the melody over the whole loop
 * in one pass. Pitches are MIDI note numbers, in which 12 is an octave, and times in the tables
 * are in beats.
 */
#include "content/sounds/BackgroundMusic.h"

#include "content/sounds/Synth.h"

namespace quobble {

namespace {

using synth::Buffer;
using synth::Noise;
using synth::NoteHz;
using synth::Tone;

constexpr double kBeat = 0.75;  // 80 beats a minute
constexpr double kBar = 4 * kBeat;
constexpr int kBars = 8;

// The bass note is stored apart from the upper tones because these are often inversions: the third
// chord has bass 41 under 57, 60 and 65.
struct Chord {
    double root;      // the bass note
    double tones[3];  // the pad and the arpeggio, around middle C
};

// I vi IV V, I vi ii V: the last bar leads back into the first.
constexpr Chord kChords[kBars] = {
    {48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}},
    {48, {60, 64, 67}}, {45, {57, 60, 64}}, {50, {57, 62, 65}}, {43, {55, 59, 62}},
};

// `beat` counts from the start of the loop, not of the bar, and `beats` is the written length. The
// table's last note starts at beat 31 and lasts one, which ends exactly on beat 32, the loop's
// end.
struct MelodyNote {
    double beat;
    double midi;
    double beats;
};

constexpr MelodyNote kMelody[] = {
    {0, 76, 1.5},  {2, 79, 1},    {3, 76, 1},   {4, 72, 2},  {6.5, 74, 1.5}, {8, 72, 1},  {9, 77, 1.5},
    {11, 76, 1},   {12, 74, 2.5}, {15, 71, 1},  {16, 72, 1}, {17, 76, 1},    {18, 79, 2}, {20, 81, 1.5},
    {22, 79, 1},   {23, 76, 1},   {24, 77, 1.5}, {26, 74, 1}, {27, 72, 1},   {28, 74, 2}, {30, 71, 1},
    {31, 74, 1},
};

void AddPad(Buffer& b, double start, const Chord& chord) {
    for (double midi : chord.tones) {
        // Two voices a few cents apart, one to each side, for width.
        for (int side : {-1, 1}) {
            Tone pad;
            pad.start = start;
            // One second longer than the bar, so the old chord fades while the new one swells in
            // over its 0.8 s attack.
            pad.length = kBar + 1.0;
            // 0.04 of a semitone is 4 cents, which puts the two voices 8 cents apart.
            pad.hz = NoteHz(midi + side * 0.04);
            pad.partials = {{1.0f, 1.0f}, {2.0f, 0.12f}, {3.0f, 0.04f}};
            pad.amp = 0.07f;
            pad.pan = side * 0.6f;
            pad.envelope = {0.8, 0.0, 1.2};
            b.Add(pad);
        }
    }
}

void AddBass(Buffer& b, double start, const Chord& chord) {
    Tone bass;
    bass.start = start;
    bass.length = 2.6;
    bass.hz = NoteHz(chord.root);
    bass.partials = {{1.0f, 1.0f}, {2.0f, 0.35f}, {3.0f, 0.1f}};
    bass.partialDamping = 1.5f;
    bass.amp = 0.2f;
    bass.envelope = {0.012, 1.0, 0.4};
    b.Add(bass);
    // Copies the timbre and envelope, then moves to the third beat, seven semitones up: 55 over a
    // bass of 48. It ends 2.9 s into a bar of 3 s.
    Tone fifth = bass;
    fifth.start = start + 2 * kBeat;
    fifth.length = 1.4;
    fifth.hz = NoteHz(chord.root + 7);
    fifth.amp = 0.13f;
    b.Add(fifth);
}

void AddArpeggio(Buffer& b, double start, const Chord& chord) {
    constexpr int kPattern[8] = {0, 1, 2, 1, 3, 2, 1, 2};  // 3: the root an octave up
    for (int k = 0; k < 8; ++k) {
        Tone pluck;
        pluck.start = start + k * kBeat / 2;
        pluck.length = 0.9;
        // Index 3 is outside `tones`, so it is handled first and takes the lowest tone plus 12.
        // The first bar plays 60, 64, 67, 64, 72, 67, 64, 67.
        pluck.hz = NoteHz(kPattern[k] == 3 ? chord.tones[0] + 12 : chord.tones[kPattern[k]]);
        pluck.partials = {{1.0f, 1.0f}, {2.0f, 0.12f}, {3.0f, 0.04f}, {5.4f, 0.03f}};
        pluck.partialDamping = 3.0f;
        pluck.amp = k % 2 == 0 ? 0.13f : 0.1f;
        pluck.pan = k % 2 == 0 ? -0.15f : 0.35f;
        pluck.envelope = {0.003, 0.3, 0.1};
        b.Add(pluck);
    }
}

void AddShaker(Buffer& b, double start, engine::RandomGenerator& random) {
    for (int k = 0; k < 4; ++k) {
        Noise shaker;
        shaker.filter = Noise::Filter::HighPass;
        // Half a beat late, so the shaker falls between the beats: 0.375, 1.125, 1.875 and 2.625 s
        // into the bar.
        shaker.start = start + k * kBeat + kBeat / 2;
        shaker.length = 0.09;
        shaker.hz = 7000.0;
        shaker.q = 0.8;
        shaker.amp = 0.045f;
        shaker.pan = 0.25f;
        shaker.envelope = {0.01, 0.025, 0.03};
        b.Add(shaker, random);
    }
}

void AddMelody(Buffer& b) {
    for (const MelodyNote& note : kMelody) {
        Tone bell;
        bell.start = note.beat * kBeat;
        // Rings 0.6 s past its written length. The last note therefore runs from 23.25 s to 24.6 s
        // and relies on the buffer wrapping round.
        bell.length = note.beats * kBeat + 0.6;
        bell.hz = NoteHz(note.midi);
        bell.partials = {{1.0f, 1.0f}, {2.0f, 0.2f}, {3.0f, 0.07f}};
        bell.amp = 0.17f;
        bell.pan = -0.2f;
        bell.vibratoHz = 5.0;
        bell.vibratoCents = 8.0;
        bell.envelope = {0.03, note.beats * kBeat, 0.35};
        b.Add(bell);
    }
}

}  // namespace

std::shared_ptr<engine::AudioClip> MakeBackgroundMusic() {
    // A looping buffer: tails that ring past the last bar come round into the first.
    Buffer b(kBars * kBar, 2, true);
    // One generator serves all the bars, so the shaker's noise goes on from bar to bar instead of
    // repeating.
    engine::RandomGenerator random(0x3051C);
    for (int bar = 0; bar < kBars; ++bar) {
        const double start = bar * kBar;
        AddPad(b, start, kChords[bar]);
        AddBass(b, start, kChords[bar]);
        AddArpeggio(b, start, kChords[bar]);
        AddShaker(b, start, random);
    }
    AddMelody(b);
    return b.Finish("music");
}

}  // namespace quobble

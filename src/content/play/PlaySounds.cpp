/*
 * Synthesises short sound effects in code and hands them out by name. A request goes to Clip,
 * which looks in its cache first and, on a miss, finds the name in the table from Recipes and runs
 * that recipe. A recipe calls Make, which allocates a buffer, lets the recipe draw tones and noise
 * into it and finishes it as a clip. The result stays in the cache, so a sound is built at most
 * once, at its first request, and its callers share it. The cache has no lock, so calls belong on
 * one thread.
 */
#include "content/play/PlaySounds.h"

#include <functional>
#include <map>
#include <string>

#include "content/sounds/Synth.h"

namespace quobble::PlaySounds {
namespace {

using synth::Buffer;
using synth::NoteHz;
using synth::Tone;

// The length is fixed before anything is drawn, so `seconds` has to cover the end of the last
// sound. In "win" the fourth note starts at 0.3 s and lasts 0.5 s, which ends at 0.8 s inside a
// buffer of 0.9 s.
std::shared_ptr<const engine::AudioClip> Make(const std::string& name, double seconds,
                                              const std::function<void(Buffer&)>& draw) {
    Buffer buffer(seconds, 1);
    draw(buffer);
    return buffer.Finish(name);
}

// A plucked note: quick attack, exponential fall.
Tone Pluck(double start, double midi, double length, float amp = 0.5f) {
    Tone t;
    t.start = start;
    t.hz = NoteHz(midi);
    t.length = length;
    t.amp = amp;
    t.partials = {{1.0f, 1.0f}, {2.0f, 0.35f}, {3.0f, 0.12f}};
    t.partialDamping = 3.0f;
    // The decay follows the length, so short and long notes keep the same shape: 0.175 s for a
    // note of 0.5 s, 0.014 s for one of 0.04 s.
    t.envelope.decay = length * 0.35;
    return t;
}

// The table holds functions, not clips. Building it on the first call costs no synthesis; that
// happens when Clip runs one entry.
const std::map<std::string, std::function<std::shared_ptr<const engine::AudioClip>()>>& Recipes() {
    static const std::map<std::string, std::function<std::shared_ptr<const engine::AudioClip>()>> recipes = {
        {"boing", [] {  // a rubbery bounce: a tone that drops with a wobble
             return Make("boing", 0.3, [](Buffer& b) {
                 Tone t;
                 t.hz = 420.0;
                 t.endHz = 180.0;
                 t.length = 0.28;
                 t.vibratoHz = 18.0;
                 t.vibratoCents = 60.0;
                 t.envelope.decay = 0.09;
                 b.Add(t);
             });
         }},
        {"launch", [] {  // a whoosh up
             return Make("launch", 0.35, [](Buffer& b) {
                 // The seed is a constant, so the noise does not depend on which sounds were made
                 // before it.
                 engine::RandomGenerator random(7);
                 synth::Noise n;
                 n.length = 0.32;
                 n.hz = 500.0;
                 n.endHz = 3000.0;
                 n.q = 1.2;
                 n.envelope.attack = 0.06;
                 n.envelope.decay = 0.12;
                 b.Add(n, random);
             });
         }},
        {"stone", [] {  // a dull knock; the level manager varies its pitch
             return Make("stone", 0.18, [](Buffer& b) {
                 engine::RandomGenerator random(11);
                 synth::Noise n;
                 n.length = 0.12;
                 n.filter = synth::Noise::Filter::LowPass;
                 n.hz = 900.0;
                 n.envelope.decay = 0.03;
                 b.Add(n, random);
                 Tone t = Pluck(0.0, 45.0, 0.15, 0.6f);
                 b.Add(t);
             });
         }},
        {"fireworks", [] {  // crackles and a bright chord
             return Make("fireworks", 1.0, [](Buffer& b) {
                 engine::RandomGenerator random(5);
                 // The crackles start 0.11 s apart, from 0.05 s to 0.71 s, and their filter climbs
                 // from 2500 to 4900 Hz. One generator runs through them all, so they do not
                 // repeat the same noise.
                 for (int i = 0; i < 7; ++i) {
                     synth::Noise n;
                     n.start = 0.05 + 0.11 * i;
                     n.length = 0.12;
                     n.filter = synth::Noise::Filter::HighPass;
                     n.hz = 2500.0 + 400.0 * i;
                     n.amp = 0.35f;
                     n.envelope.decay = 0.03;
                     b.Add(n, random);
                 }
                 // Three notes start together and add up, hence 0.3 each instead of Pluck's
                 // default of 0.5.
                 for (double midi : {76.0, 79.0, 84.0}) b.Add(Pluck(0.0, midi, 0.7, 0.3f));
             });
         }},
        {"win", [] {  // a rising arpeggio
             return Make("win", 0.9, [](Buffer& b) {
                 const double notes[] = {72.0, 76.0, 79.0, 84.0};
                 for (int i = 0; i < 4; ++i) b.Add(Pluck(0.1 * i, notes[i], 0.5));
             });
         }},
        {"loseGame", [] {  // a falling, sagging phrase
             return Make("loseGame", 1.0, [](Buffer& b) {
                 const double notes[] = {67.0, 63.0, 60.0};
                 for (int i = 0; i < 3; ++i) b.Add(Pluck(0.22 * i, notes[i], 0.5));
             });
         }},
        {"loseLife", [] {
             return Make("loseLife", 0.45, [](Buffer& b) {
                 Tone t = Pluck(0.0, 62.0, 0.4);
                 // Pluck sets only the starting pitch; the end pitch added here makes the note
                 // fall seven semitones, from 62 to 55.
                 t.endHz = NoteHz(55.0);
                 b.Add(t);
             });
         }},
        {"coin", [] {
             return Make("coin", 0.3, [](Buffer& b) {
                 b.Add(Pluck(0.0, 88.0, 0.08, 0.4f));
                 // Starts 0.01 s before the first note ends, so the two run together without a
                 // gap.
                 b.Add(Pluck(0.07, 93.0, 0.2, 0.4f));
             });
         }},
        {"plane", [] {  // a distant propeller hum
             return Make("plane", 2.0, [](Buffer& b) {
                 Tone t;
                 t.hz = 110.0;
                 t.length = 2.0;
                 t.amp = 0.25f;
                 t.tremoloHz = 22.0;
                 t.tremoloDepth = 0.6f;
                 t.partials = {{1.0f, 1.0f}, {2.0f, 0.5f}, {3.0f, 0.3f}};
                 // The hum fills the whole buffer, so the long attack and release are what bring
                 // it in and take it out softly.
                 t.envelope.attack = 0.5;
                 t.envelope.release = 0.6;
                 b.Add(t);
             });
         }},
        {"tiktak", [] {
             return Make("tiktak", 0.5, [](Buffer& b) {
                 b.Add(Pluck(0.0, 96.0, 0.04, 0.4f));
                 // Half the buffer after the first tick, so ticks stay evenly spaced if the clip
                 // is played back to back.
                 b.Add(Pluck(0.25, 91.0, 0.04, 0.4f));
             });
         }},
        {"slide", [] {
             return Make("slide", 0.3, [](Buffer& b) {
                 Tone t = Pluck(0.0, 60.0, 0.25, 0.4f);
                 t.endHz = NoteHz(72.0);
                 t.glide = 0.2;
                 b.Add(t);
             });
         }},
        {"levelUp", [] {
             return Make("levelUp", 0.6, [](Buffer& b) {
                 // Steps of five semitones: notes 79, 84 and 89, the last ending at 0.56 s of 0.6
                 // s.
                 for (int i = 0; i < 3; ++i) b.Add(Pluck(0.08 * i, 79.0 + 5.0 * i, 0.4));
             });
         }},
    };
    return recipes;
}

}  // namespace

std::shared_ptr<const engine::AudioClip> Clip(std::string_view name) {
    // The transparent comparison lets find take the string_view without building a string. The
    // recipe table has none, so that lookup needs a std::string.
    static std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>> made;
    if (auto it = made.find(name); it != made.end()) return it->second;
    const auto& recipes = Recipes();
    const auto recipe = recipes.find(std::string(name));
    // An unknown name is not remembered, so it is searched for again on the next call.
    if (recipe == recipes.end()) return nullptr;
    return made.emplace(std::string(name), recipe->second()).first->second;
}

}  // namespace quobble::PlaySounds

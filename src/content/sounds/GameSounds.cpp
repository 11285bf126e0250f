/*
 * Synthesises the game's sounds and music and keeps each finished clip for the rest of the run. A
 * table links a name to the function that draws its sound and to a loop flag. MakeInBackground
 * starts the whole table on the background thread and stores the futures in Making; IfMade and Get
 * move a finished clip from there to Made. IfMade does not wait, while Get waits for a clip under
 * way or makes it on the spot. The clip functions share no state, but the two maps have no lock
 * and belong to the game thread alone.
 */
#include "content/sounds/GameSounds.h"

#include <chrono>
#include <future>

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <string>

#include "content/sounds/BackgroundMusic.h"
#include "content/sounds/Synth.h"
#include "engine/core/Background.h"
#include "engine/core/Log.h"

namespace quobble {

namespace {

using engine::RandomGenerator;
using synth::Buffer;
using synth::Envelope;
using synth::Noise;
using synth::NoteHz;
using synth::Tone;
using Clip = std::shared_ptr<engine::AudioClip>;

// A struck bar: fundamental, octave and a soft inharmonic shimmer that dies first.
Tone Bell(double start, double midi, double length, float amp) {
    Tone t;
    t.start = start;
    t.length = length;
    t.hz = NoteHz(midi);
    t.partials = {{1.0f, 1.0f}, {2.0f, 0.35f}, {3.0f, 0.12f}, {4.2f, 0.06f}};
    t.partialDamping = 2.5f;
    t.amp = amp;
    // Attack, decay and release in seconds. The decay scales with the length, 0.175 s for a bell
    // of 0.5 s, so short and long bells fade in the same proportion.
    t.envelope = {0.003, length * 0.35, 0.05};
    return t;
}

// A muted horn for the sad jingle: steady, warm, a slow start.
Tone Horn(double start, double midi, double length, float amp) {
    Tone t;
    t.start = start;
    t.length = length;
    t.hz = NoteHz(midi);
    t.partials = {{1.0f, 1.0f}, {2.0f, 0.45f}, {3.0f, 0.25f}, {4.0f, 0.1f}, {5.0f, 0.05f}};
    t.amp = amp;
    // A decay of 0 means no fall, so the note holds its level until the release.
    t.envelope = {0.035, 0.0, 0.08};
    return t;
}

Clip Boing() {
    Buffer b(0.4, 1);
    Tone spring;
    spring.length = 0.38;
    spring.hz = 560.0;
    spring.endHz = 250.0;
    // The pitch drops from 560 to 250 Hz early in the sound, and the vibrato then supplies the
    // wobble.
    spring.glide = 0.07;
    spring.partials = {{1.0f, 1.0f}, {2.0f, 0.3f}, {3.0f, 0.12f}};
    spring.partialDamping = 6.0f;
    spring.vibratoHz = 17.0;
    spring.vibratoCents = 70.0;
    spring.envelope = {0.002, 0.1, 0.08};
    b.Add(spring);
    // A short low thump under the spring gives the bounce its impact.
    Tone thump;
    thump.length = 0.12;
    thump.hz = 150.0;
    thump.endHz = 70.0;
    thump.glide = 0.06;
    thump.amp = 0.35f;
    thump.envelope = {0.001, 0.035, 0.03};
    b.Add(thump);
    return b.Finish("boing");
}

Clip Coin() {
    Buffer b(0.5, 1);
    Tone first;
    first.length = 0.09;
    first.hz = NoteHz(83);  // B5
    first.partials = {{1.0f, 1.0f}, {3.0f, 0.25f}, {5.0f, 0.1f}};
    first.partialDamping = 3.0f;
    first.amp = 0.4f;
    first.envelope = {0.002, 0.0, 0.015};
    b.Add(first);
    // Copies the partials and damping so both notes have one timbre, and overrides the rest. It
    // starts at 0.075 s, before the first ends at 0.09 s, and runs to 0.495 s of the 0.5 s buffer.
    Tone second = first;
    second.start = 0.075;
    second.length = 0.42;
    second.hz = NoteHz(88);  // E6
    second.amp = 0.45f;
    second.envelope = {0.002, 0.13, 0.06};
    b.Add(second);
    Tone sparkle;
    sparkle.start = 0.075;
    sparkle.length = 0.3;
    sparkle.hz = NoteHz(100);
    sparkle.amp = 0.08f;
    sparkle.envelope = {0.002, 0.06, 0.05};
    b.Add(sparkle);
    return b.Finish("coin");
}

Clip Tiktak() {
    Buffer b(0.1, 1);
    RandomGenerator random(0x71C7);
    Tone wood;
    wood.length = 0.09;
    wood.hz = 1850.0;
    // Partials that are not whole multiples sound like struck wood rather than a sung pitch; the
    // strong damping keeps the upper ones very short.
    wood.partials = {{1.0f, 1.0f}, {2.76f, 0.35f}, {5.4f, 0.12f}};
    wood.partialDamping = 20.0f;
    wood.amp = 0.6f;
    wood.envelope = {0.0008, 0.018, 0.02};
    b.Add(wood);
    Noise tap;
    tap.length = 0.025;
    tap.hz = 3800.0;
    tap.q = 1.5;
    tap.amp = 0.35f;
    tap.envelope = {0.0005, 0.005, 0.01};
    b.Add(tap, random);
    return b.Finish("tiktak");
}

Clip Launch() {
    Buffer b(0.55, 1);
    RandomGenerator random(0x1A0C);
    Noise whoosh;
    whoosh.length = 0.5;
    whoosh.hz = 350.0;
    whoosh.endHz = 2800.0;
    whoosh.q = 1.4;
    whoosh.amp = 0.55f;
    // The slow attack and long release make the noise swell and die away while its filter rises
    // from 350 to 2800 Hz.
    whoosh.envelope = {0.12, 0.0, 0.32};
    b.Add(whoosh, random);
    Tone twang;
    twang.length = 0.22;
    twang.hz = 190.0;
    twang.endHz = 95.0;
    twang.glide = 0.12;
    twang.partials = {{1.0f, 1.0f}, {2.0f, 0.4f}, {3.0f, 0.15f}};
    twang.partialDamping = 8.0f;
    twang.amp = 0.5f;
    twang.envelope = {0.001, 0.07, 0.05};
    b.Add(twang);
    return b.Finish("launch");
}

Clip Win() {
    Buffer b(1.7, 1);
    const double arpeggio[] = {72, 76, 79};  // C5 E5 G5, then C6 rings over its chord
    for (int i = 0; i < 3; ++i) b.Add(Bell(0.11 * i, arpeggio[i], 0.5, 0.4f));
    // Arrives one more step of 0.11 s after the third note, so the rhythm runs on into the long
    // one. The two bells below it are quieter, to leave the tune on top.
    b.Add(Bell(0.33, 84, 1.3, 0.45f));
    b.Add(Bell(0.33, 76, 1.2, 0.18f));
    b.Add(Bell(0.33, 79, 1.2, 0.18f));
    b.Add(Bell(0.45, 100, 0.5, 0.06f));
    b.Add(Bell(0.56, 103, 0.5, 0.05f));
    return b.Finish("win");
}

Clip LoseGame() {
    Buffer b(1.85, 1);
    const double notes[] = {67, 66, 65};  // G4 F#4 F4, then a long E4 that sags
    // Each horn lasts exactly as long as the step to the next, so the phrase has no gaps, and the
    // long note takes over at 0.96 s.
    for (int i = 0; i < 3; ++i) b.Add(Horn(0.32 * i, notes[i], 0.32, 0.4f));
    Tone last = Horn(0.96, 64, 0.85, 0.42f);
    // Half a semitone down, enough to sag without reaching the next note.
    last.endHz = NoteHz(63.5);
    last.vibratoHz = 5.5;
    last.vibratoCents = 35.0;
    last.envelope.release = 0.3;
    b.Add(last);
    return b.Finish("loseGame");
}

Clip LoseLife() {
    Buffer b(0.5, 1);
    Tone high;
    high.length = 0.16;
    high.hz = NoteHz(76);  // E5
    high.partials = {{1.0f, 1.0f}, {2.0f, 0.2f}, {3.0f, 0.1f}};
    high.amp = 0.45f;
    high.envelope = {0.004, 0.12, 0.03};
    b.Add(high);
    // Overlaps the first note by 0.03 s and ends at 0.5 s, the very end of the buffer. Lengthening
    // it means lengthening the buffer too.
    Tone low = high;
    low.start = 0.13;
    low.length = 0.37;
    low.hz = NoteHz(71);  // B4, drooping
    low.endHz = NoteHz(69.5);
    low.amp = 0.5f;
    low.envelope = {0.004, 0.18, 0.1};
    b.Add(low);
    return b.Finish("loseLife");
}

Clip Stone() {
    Buffer b(0.3, 1);
    RandomGenerator random(0x5709);
    Tone knock;
    knock.length = 0.22;
    knock.hz = 230.0;
    knock.endHz = 160.0;
    knock.glide = 0.04;
    // The uneven ratios and quick damping make a knock without a clear pitch, and the filtered
    // noise below adds the scrape.
    knock.partials = {{1.0f, 1.0f}, {2.32f, 0.45f}, {4.1f, 0.2f}, {6.3f, 0.08f}};
    knock.partialDamping = 12.0f;
    knock.amp = 0.7f;
    knock.envelope = {0.0006, 0.045, 0.04};
    b.Add(knock);
    Noise grit;
    grit.filter = Noise::Filter::LowPass;
    grit.length = 0.07;
    grit.hz = 1800.0;
    grit.q = 0.8;
    grit.amp = 0.4f;
    grit.envelope = {0.0005, 0.012, 0.02};
    b.Add(grit, random);
    return b.Finish("stone");
}

Clip Fireworks() {
    Buffer b(2.2, 2);
    // One generator feeds the booms, the sparks' settings and the sparks' own noise in turn.
    // Adding, removing or reordering a draw changes everything that comes after it.
    RandomGenerator random(0xF14E);
    const double bursts[] = {0.0, 0.38, 0.85};
    const float pans[] = {-0.4f, 0.5f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        Noise boom;
        boom.filter = Noise::Filter::LowPass;
        boom.start = bursts[i];
        boom.length = 0.5;
        boom.hz = 320.0;
        boom.amp = 0.7f;
        // The boom and thud sit half as far to the side as the sparks, which spread widely round
        // the burst's position.
        boom.pan = pans[i] * 0.5f;
        boom.envelope = {0.002, 0.13, 0.1};
        b.Add(boom, random);
        Tone thud;
        thud.start = bursts[i];
        thud.length = 0.3;
        thud.hz = 90.0;
        thud.endHz = 45.0;
        thud.glide = 0.2;
        thud.amp = 0.45f;
        thud.pan = boom.pan;
        thud.envelope = {0.002, 0.08, 0.05};
        b.Add(thud);
        // The sparks crackle, thick at first, thinning out and fading.
        for (int g = 0; g < 45; ++g) {
            const float u = random.Value();
            // The power crowds the sparks toward the start: u = 0.5 gives an age of 0.32 s, not
            // 0.45 s. The oldest is 0.9 s, so the last burst's sparks begin by 1.83 s, well inside
            // the 2.2 s buffer.
            const double age = 0.9 * std::pow(u, 1.5);
            Noise spark;
            spark.start = bursts[i] + 0.08 + age;
            spark.length = random.Range(0.008f, 0.025f);
            spark.hz = random.Range(3000.0f, 7000.0f);
            spark.q = 1.2;
            // Fades with age but stays above zero: at 0.9 s the factor is still about 0.18.
            spark.amp = random.Range(0.08f, 0.3f) * static_cast<float>(1.0 - age / 1.1);
            spark.pan = pans[i] + random.Range(-0.6f, 0.6f);
            spark.envelope = {0.0008, spark.length / 3.0, spark.length / 2.0};
            b.Add(spark, random);
        }
    }
    return b.Finish("fireworks");
}

Clip Plane() {
    // Every frequency is a whole number of cycles in two seconds, so the loop has no seam.
    Buffer b(2.0, 1, true);
    RandomGenerator random(0x91A4);
    Tone engine;
    engine.length = 2.0;
    engine.hz = 90.0;
    // Removes the partials a Tone starts with, so the list holds just the ten added here. Their
    // strength falls with k: 1 for the first, about 0.44 for the second.
    engine.partials.clear();
    for (int k = 1; k <= 10; ++k) engine.partials.push_back({static_cast<float>(k), 1.0f / std::pow(static_cast<float>(k), 1.2f)});
    engine.tremoloHz = 22.0;  // the propeller
    engine.tremoloDepth = 0.35f;
    engine.amp = 0.4f;
    // No fade at either end; one would be heard as a dip each time the loop comes round.
    engine.envelope = {0.0, 0.0, 0.0};
    b.Add(engine);
    Tone second = engine;
    // A whole number of beats also fits the loop: 182 cycles against 180 makes two beats in two
    // seconds. A new frequency has to be a multiple of 0.5 Hz.
    second.hz = 91.0;  // beats once a second against the first
    second.amp = 0.25f;
    second.tremoloDepth = 0.2f;
    b.Add(second);
    Noise wind;
    wind.filter = Noise::Filter::LowPass;
    wind.hz = 700.0;
    wind.q = 0.6;
    wind.amp = 0.25f;
    // Ordinary noise would not join up at the seam, so the wind uses the buffer's looping variant
    // and needs no start or length.
    b.AddLoopingNoise(wind, random);
    return b.Finish("plane");
}

Clip Slide() {
    Buffer b(0.55, 1);
    RandomGenerator random(0x511D);
    Noise swish;
    swish.length = 0.5;
    swish.hz = 500.0;
    swish.endHz = 1900.0;
    swish.q = 2.0;
    swish.amp = 0.5f;
    swish.envelope = {0.14, 0.0, 0.3};
    b.Add(swish, random);
    Tone whistle;
    whistle.length = 0.45;
    whistle.hz = 420.0;
    // Twice the starting frequency, so the whistle climbs one octave along with the swish.
    whistle.endHz = 840.0;
    whistle.partials = {{1.0f, 1.0f}, {2.0f, 0.1f}};
    whistle.amp = 0.22f;
    whistle.envelope = {0.1, 0.0, 0.25};
    b.Add(whistle);
    return b.Finish("slide");
}

Clip LevelUp() {
    Buffer b(1.25, 1);
    const double run[] = {72, 76, 79, 84, 88, 91};  // C5 to G6
    // The run's last bell starts at 0.325 s, and the chord enters at 0.42 s and rings to 1.22 s of
    // 1.25 s.
    for (int i = 0; i < 6; ++i) b.Add(Bell(0.065 * i, run[i], 0.35, 0.35f));
    for (double midi : {84.0, 88.0, 91.0, 96.0}) {
        Tone shimmer = Bell(0.42, midi, 0.8, 0.22f);
        shimmer.tremoloHz = 7.0;
        shimmer.tremoloDepth = 0.3f;
        b.Add(shimmer);
    }
    return b.Finish("levelUp");
}

Clip Click() {
    Buffer b(0.05, 1);
    Tone tick;
    tick.length = 0.045;
    tick.hz = 1400.0;
    tick.partials = {{1.0f, 1.0f}, {2.3f, 0.25f}};
    tick.partialDamping = 30.0f;
    tick.amp = 0.55f;
    tick.envelope = {0.0004, 0.007, 0.01};
    b.Add(tick);
    // A lower, softer tone under the tick gives the click some weight.
    Tone body;
    body.length = 0.045;
    body.hz = 480.0;
    body.amp = 0.35f;
    body.envelope = {0.0006, 0.01, 0.01};
    b.Add(body);
    return b.Finish("click");
}

Clip PiecePick() {
    Buffer b(0.18, 1);
    RandomGenerator random(0x91CC);
    Tone pop;
    pop.length = 0.16;
    pop.hz = 480.0;
    // The pitch rises within 0.05 s, which turns a plain tone into a pop.
    pop.endHz = 900.0;
    pop.glide = 0.05;
    pop.partials = {{1.0f, 1.0f}, {2.0f, 0.18f}};
    pop.amp = 0.55f;
    pop.envelope = {0.002, 0.045, 0.04};
    b.Add(pop);
    Noise air;
    air.length = 0.05;
    air.hz = 2500.0;
    air.q = 1.0;
    air.amp = 0.12f;
    air.envelope = {0.001, 0.01, 0.02};
    b.Add(air, random);
    return b.Finish("piecePick");
}

Clip PiecePlace() {
    Buffer b(0.5, 1);
    RandomGenerator random(0x91AC);
    Tone thump;
    thump.length = 0.12;
    thump.hz = 170.0;
    thump.endHz = 110.0;
    thump.glide = 0.05;
    thump.partials = {{1.0f, 1.0f}, {2.4f, 0.3f}};
    thump.partialDamping = 10.0f;
    thump.amp = 0.5f;
    thump.envelope = {0.0008, 0.03, 0.03};
    b.Add(thump);
    Noise clack;
    clack.filter = Noise::Filter::LowPass;
    clack.length = 0.035;
    clack.hz = 2500.0;
    clack.q = 0.8;
    clack.amp = 0.3f;
    clack.envelope = {0.0005, 0.008, 0.015};
    b.Add(clack, random);
    // The bells come in just after the thump, so the knock is heard first. They are seven
    // semitones apart, a fifth.
    b.Add(Bell(0.025, 79, 0.45, 0.3f));  // G5
    b.Add(Bell(0.025, 86, 0.45, 0.2f));  // D6
    return b.Finish("piecePlace");
}

Clip PieceReceive() {
    Buffer b(0.65, 1);
    RandomGenerator random(0x93EC);
    const double run[] = {79, 81, 84, 86, 88};  // G5 A5 C6 D6 E6
    // The notes grow a little louder as they climb, from 0.18 to 0.26, and the last ends at 0.56
    // s, inside the 0.65 s buffer.
    for (int i = 0; i < 5; ++i) b.Add(Bell(0.06 * i, run[i], 0.32, 0.18f + 0.02f * i));
    Noise whoosh;
    whoosh.length = 0.4;
    whoosh.hz = 1200.0;
    whoosh.endHz = 4000.0;
    whoosh.q = 1.5;
    whoosh.amp = 0.15f;
    whoosh.envelope = {0.1, 0.0, 0.25};
    b.Add(whoosh, random);
    return b.Finish("pieceReceive");
}

// `loop` has to agree with how `make` builds its clip: the two entries marked true, "plane" and
// "music", draw into looping buffers.
struct Recipe {
    std::string_view name;
    bool loop;
    Clip (*make)();
};

// In the order the screens need them: the first screen's, then the field's, the music last.
constexpr Recipe kRecipes[] = {
    {"click", false, Click},         {"slide", false, Slide},           {"coin", false, Coin},
    {"levelUp", false, LevelUp},     {"fireworks", false, Fireworks},   {"piecePick", false, PiecePick},
    {"piecePlace", false, PiecePlace}, {"pieceReceive", false, PieceReceive}, {"boing", false, Boing},
    {"launch", false, Launch},       {"win", false, Win},               {"loseLife", false, LoseLife},
    {"loseGame", false, LoseGame},   {"plane", true, Plane},            {"tiktak", false, Tiktak},
    {"stone", false, Stone},         {"music", true, MakeBackgroundMusic},
};

// A linear search, which is enough for a short table. The pointer leads into constant data and
// stays valid; nullptr means that there is no such sound.
const Recipe* FindRecipe(std::string_view name) {
    for (const Recipe& r : kRecipes)
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace

namespace {

using ClipPtr = std::shared_ptr<const engine::AudioClip>;

// Sounds made, and sounds being made on the background thread (only the game thread looks).
std::map<std::string, ClipPtr, std::less<>>& Made() {
    static std::map<std::string, ClipPtr, std::less<>> made;
    return made;
}

std::map<std::string, std::shared_future<ClipPtr>, std::less<>>& Making() {
    static std::map<std::string, std::shared_future<ClipPtr>, std::less<>> making;
    return making;
}

}  // namespace

// Skips sounds already made or under way, so calling it again does not start any work twice. It
// returns without waiting for the clips.
void GameSounds::MakeInBackground() {
    for (const Recipe& recipe : kRecipes) {
        if (Made().contains(recipe.name) || Making().contains(recipe.name)) continue;
        Making().emplace(std::string(recipe.name),
                         engine::Background::Run<ClipPtr>([make = recipe.make]() -> ClipPtr { return make(); }));
    }
}

// Gives nullptr both for a sound that is not ready and for one that was never started or does not
// exist; it does not start the work itself.
std::shared_ptr<const engine::AudioClip> GameSounds::IfMade(std::string_view name) {
    if (auto it = Made().find(name); it != Made().end()) return it->second;
    auto it = Making().find(name);
    // A wait of zero seconds only asks for the state, so the calling frame is not held up.
    if (it == Making().end() || it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
    // The pointer is copied before the erase, because the map's entry holds the future that the
    // result comes from.
    ClipPtr clip = it->second.get();
    Making().erase(it);
    Made().emplace(std::string(name), clip);
    return clip;
}

// Has three ways to a clip: the finished ones, a future under way, or the recipe run on the
// calling thread. The last two can take time, so a caller that must not stall uses IfMade.
std::shared_ptr<const engine::AudioClip> GameSounds::Get(std::string_view name) {
    if (auto it = Made().find(name); it != Made().end()) return it->second;
    ClipPtr clip;
    if (auto it = Making().find(name); it != Making().end()) {
        clip = it->second.get();  // waits for the background thread if it is not done yet
        Making().erase(it);
    } else {
        const Recipe* recipe = FindRecipe(name);
        if (!recipe) {
            engine::LogWarning(fmt::format("GameSounds: there is no sound \"{}\"", name));
            // Nothing is stored for an unknown name, so each further request logs the warning
            // again.
            return nullptr;
        }
        clip = recipe->make();
    }
    Made().emplace(std::string(name), clip);
    return clip;
}

// Follows the table's order. The views point at string literals, so they stay valid after the
// vector is gone.
std::vector<std::string_view> GameSounds::Names() {
    std::vector<std::string_view> names;
    for (const Recipe& r : kRecipes) names.push_back(r.name);
    return names;
}

bool GameSounds::IsLoop(std::string_view name) {
    const Recipe* recipe = FindRecipe(name);
    // An unknown name counts as a sound that does not loop.
    return recipe && recipe->loop;
}

}  // namespace quobble

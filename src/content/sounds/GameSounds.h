#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace quobble {

// The game's sounds, synthesised on first use (the same samples every time) and kept for the
// process: "coin", "boing", "launch", "win", "loseLife", "loseGame", "plane" (loops), "tiktak",
// "slide", "levelUp", "fireworks", "stone", "click", "piecePick", "piecePlace", "pieceReceive" and
// "music" (loops).
class GameSounds {
public:
    // nullptr, with a warning, for a name that is not a game sound. A sound still being made in
    // the background is waited for.
    static std::shared_ptr<const engine::AudioClip> Get(std::string_view name);
    // The sound if it is made, else nullptr: never waits and never makes it.
    static std::shared_ptr<const engine::AudioClip> IfMade(std::string_view name);
    // Starts making every sound not made yet on the background thread, in the order the screens
    // need them (the music, the longest, last), so that the scenes that use them need not wait.
    static void MakeInBackground();
    static std::vector<std::string_view> Names();
    // Made to repeat without a seam: play it on a looping source.
    static bool IsLoop(std::string_view name);
};

}  // namespace quobble

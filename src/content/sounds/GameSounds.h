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
    // nullptr, with a warning, for a name that is not a game sound.
    static std::shared_ptr<const engine::AudioClip> Get(std::string_view name);
    static std::vector<std::string_view> Names();
    // Made to repeat without a seam: play it on a looping source.
    static bool IsLoop(std::string_view name);
};

}  // namespace quobble

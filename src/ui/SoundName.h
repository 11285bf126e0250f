#pragma once
#include <cstdint>

namespace quobble {

// The effects of the play scene's sound player.
enum class SoundName : int32_t {
    coin = 0,
    boing = 1,
    launch = 2,
    win = 3,
    loseLife = 4,
    loseGame = 5,
    plane = 6,
    tiktak = 7,
    slide = 8,
    levelUp = 9,
    fireworks = 10,
};

}  // namespace quobble

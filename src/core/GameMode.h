#pragma once
#include "core/EnumNames.h"

namespace quobble {

// The mode a level is played in. The value names double as text: the rewarded offer's placement
// and the analytics events carry them.
enum class GameMode : int { Lives = 0, Challenge = 1, Versus = 2, Timer = 3 };

inline constexpr EnumNames<GameMode, 4> kGameModeNames{{{
    {GameMode::Lives, "Lives"},
    {GameMode::Challenge, "Challenge"},
    {GameMode::Versus, "Versus"},
    {GameMode::Timer, "Timer"},
}}};

}  // namespace quobble

#pragma once
#include "core/EnumNames.h"

namespace quobble {

// Where a level stands; analytics sends a level's progress under these names.
enum class LevelState : int { Undefined = 0, Start = 1, Completed = 2, Failed = 3 };

inline constexpr EnumNames<LevelState, 4> kLevelStateNames{{{
    {LevelState::Undefined, "Undefined"},
    {LevelState::Start, "Start"},
    {LevelState::Completed, "Completed"},
    {LevelState::Failed, "Failed"},
}}};

}  // namespace quobble

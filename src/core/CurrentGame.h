#pragma once
#include <vector>

#include "core/LevelSet.h"
#include "core/Levels.h"

namespace quobble {

// The level being played. One instance, owned by the game hub and overwritten for every level
// started; take it from Game::CurrentGame().
class CurrentGame {
public:
    int CurrentLevelIndex = 0;             // row of the level table being played
    int CurrentRound = 0;                  // 0-based round, index into LevelsSetData
    LevelsData LevelData;                  // the row at CurrentLevelIndex
    std::vector<LevelSet> LevelsSetData;   // the level sets of the rounds, in round order

    // The level set of the round being played; nullptr once the rounds are used up.
    const LevelSet* CurrentLevelSet() const {
        if (CurrentRound < 0 || CurrentRound >= static_cast<int>(LevelsSetData.size())) return nullptr;
        return &LevelsSetData[static_cast<size_t>(CurrentRound)];
    }
};

}  // namespace quobble

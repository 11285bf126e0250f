#pragma once
#include <string>
#include <vector>

#include "core/GameMode.h"
#include "core/LevelSet.h"

namespace quobble {

// One row of the level table: one level.
struct LevelsData {
    int level = 0;                // the number the tutorials count by
    GameMode gamemode = GameMode::Lives;
    int limit = 0;                // lives, stars per round, seconds on the clock, or the goal countdown
    std::vector<int> objectset;   // one level-set index per round, in round order
    int rewardcoins = 0;
    int rewardgems = 0;           // carried, not read
    int rewardpieces = 0;

    // The sheet importer exposes every column as a read/write property as well.
    int& Level() { return level; }
    int Level() const { return level; }
    GameMode& GAMEMODE() { return gamemode; }
    GameMode GAMEMODE() const { return gamemode; }
    int& Limit() { return limit; }
    int Limit() const { return limit; }
    std::vector<int>& Objectset() { return objectset; }
    const std::vector<int>& Objectset() const { return objectset; }
    int& Rewardcoins() { return rewardcoins; }
    int Rewardcoins() const { return rewardcoins; }
    int& Rewardgems() { return rewardgems; }
    int Rewardgems() const { return rewardgems; }
    int& Rewardpieces() { return rewardpieces; }
    int Rewardpieces() const { return rewardpieces; }
};

// The level table; row i is played when the saved progress counter is i.
struct Levels {
    std::string SheetName;
    std::string WorksheetName;
    std::vector<LevelsData> dataArray;
    std::vector<LevelSet> levelSets;  // carried, not read
};

}  // namespace quobble

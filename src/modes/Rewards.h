#pragma once

namespace quobble {

// Pays a won level: its coins, then its jigsaw pieces of the current board.
class Rewards {
public:
    void GiveLevelRewards();
};

}  // namespace quobble

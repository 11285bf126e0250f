/*
 * Looks up the row of the level being played and pays out what it lists. The coins are earned
 * before the board is looked up, so an empty board table costs the player only the pieces.
 */
#include "modes/Rewards.h"

#include <fmt/format.h>

#include "core/CurrentGame.h"
#include "core/Game.h"
#include "core/GameDefinition.h"
#include "engine/core/Log.h"
#include "persistence/Storage.h"

namespace quobble {

void Rewards::GiveLevelRewards() {
    const auto& rows = Game::GameDefinition().LevelsData.dataArray;
    const int index = Game::CurrentGame().CurrentLevelIndex;
    // The index is checked while still signed, as a negative one cast to size_t would become a
    // huge row number.
    if (index < 0 || index >= static_cast<int>(rows.size())) {
        engine::LogError(fmt::format("GiveLevelRewards: level row {} is not in the level table", index));
        return;
    }
    const LevelsData& row = rows[static_cast<size_t>(index)];
    Game::Storage().InventoryStorage.Coins().Earn(row.rewardcoins);

    const BoardsData* board = Game::CurrentBoardData();
    if (!board) {
        engine::LogError("GiveLevelRewards: the board table is empty, no pieces given");
        return;
    }
    Game::Storage().BoardsStorage.GivePuzzlePieceRewards(row.rewardpieces, board->boardwidth, board->boardheight,
                                                        board->piecesorder);
}

}  // namespace quobble

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

#include "persistence/BoardsStorage.h"
#include "support/GameFixture.h"

namespace {

using quobble::PuzzlePieceIndex;
using RewardsTest = testing_support::GameFixture;

// A 4 x 2 board handing its cells out from the last to the first.
const std::vector<int> kOrder = {7, 6, 5, 4, 3, 2, 1, 0};

TEST_F(RewardsTest, RewardsContinueTheOrderAfterEveryPieceHandedOut) {
    struct Case {
        const char* name;
        std::vector<int> earlierOrder;  // what handed out the earlier pieces
        int earlier;
        int placed;  // how many of them were placed
        int amount;
        std::vector<PuzzlePieceIndex> given;
    };
    const Case cases[] = {
        {"a new board", kOrder, 0, 0, 3, {{3, 1}, {2, 1}, {1, 1}}},
        {"after three placed", kOrder, 3, 3, 3, {{0, 1}, {3, 0}, {2, 0}}},
        // Only the testing screen rewards while pieces are unplaced: no cell twice.
        {"after three unplaced", kOrder, 3, 0, 3, {{0, 1}, {3, 0}, {2, 0}}},
        {"more than the free cells", kOrder, 3, 1, 10, {{0, 1}, {3, 0}, {2, 0}, {1, 0}, {0, 0}}},
        // A piece given out of order still counts as handed out: the k-th piece of a board is
        // order[k] unless that cell is taken.
        {"a piece out of order", {0}, 1, 0, 2, {{2, 1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directories(folder_ / c.name);
        quobble::BoardsStorage boards(folder_ / c.name);
        boards.GivePuzzlePieceRewards(c.earlier, 4, 2, c.earlierOrder);
        for (int i = 0; i < c.placed; ++i) boards.PlacePiece(boards.UnplacedPieces().front());
        const std::size_t unplacedBefore = boards.UnplacedPieces().size();

        boards.GivePuzzlePieceRewards(c.amount, 4, 2, kOrder);
        const std::vector<PuzzlePieceIndex> given(boards.UnplacedPieces().begin() + unplacedBefore,
                                                  boards.UnplacedPieces().end());
        EXPECT_EQ(given, c.given);
        std::set<std::pair<int, int>> cells;
        for (const auto* list : {&boards.PlacedPieces(), &boards.UnplacedPieces()})
            for (PuzzlePieceIndex piece : *list) EXPECT_TRUE(cells.emplace(piece.X(), piece.Y()).second) << piece.ToString();
    }
}

}  // namespace

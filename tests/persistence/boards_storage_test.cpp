/*
 * Checks how a board record hands out, places and saves puzzle pieces, and how it moves between
 * boards. A test usually starts from JSON, which Load turns into a save file and reads back
 * through a new BoardsStorage; it then compares the record in memory (Current) with the one on
 * disk (Saved). A piece first goes to the unplaced list as a reward and moves to the placed list
 * through PlacePiece. Log lines and analytics events are captured, so refused operations can be
 * told from successful ones.
 */
#include "persistence/BoardsStorage.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/SaveFile.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "persistence/RecordJson.h"
#include "persistence/TempFolder.h"

using namespace quobble;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

struct RecordingEvents : StorageAnalytics {
    std::vector<std::string> events;
    void SendPuzzlePieceEvent(PuzzlePieceIndex piece, bool isPlaced) override {
        events.push_back(piece.ToString() + (isPlaced ? " placed" : " given"));
    }
    void ModifyConsent(bool) override {}
};

std::string Text(const PieceList& pieces) {
    std::string text;
    for (PuzzlePieceIndex piece : pieces) text += (text.empty() ? "" : " ") + std::to_string(piece.X()) + "-" + std::to_string(piece.Y());
    return text;
}

std::vector<int> Order(std::initializer_list<int> cells) { return cells; }

// A board record in its own data folder, loaded from JSON when a test needs a given state.
struct BoardsStorageTest : ::testing::Test {
    TempFolder folder;
    // Declared after the folder, so it is built once the path exists and destroyed before the
    // folder is removed.
    std::unique_ptr<BoardsStorage> boards = std::make_unique<BoardsStorage>(folder.path());
    RecordingEvents analytics;
    engine::LogCapture log;

    void SetUp() override { boards->SetPuzzleEvents(&analytics); }

    // Goes through a real file, so the state passes the same loading, repairs included, as a
    // player's save. The old BoardsStorage is replaced: references to its lists end here, and the
    // events and any board count have to be set again. The log is cleared so that messages from
    // loading do not mix with those of the test.
    void Load(const std::string& json) {
        BoardsStorage record;
        std::string error;
        ASSERT_TRUE(RecordJson::FromJson(json, record, error)) << error;
        WriteFile(folder / "BoardsStorage", record.ToBytes());
        boards = std::make_unique<BoardsStorage>(folder.path());
        boards->SetPuzzleEvents(&analytics);
        log.Clear();
    }
    // The record as its file holds it, or "" when there is no file.
    std::string Saved() const {
        const auto file = folder / "BoardsStorage";
        if (!SaveFile::Exists(file)) return "";
        BoardsStorage saved;
        std::string error;
        EXPECT_TRUE(saved.FromBytes(ReadFile(file), error)) << error;
        return RecordJson::ToJson(saved);
    }
    std::string Current() const { return RecordJson::ToJson(*boards); }
};

// A cell number counts along the rows: x is the number modulo the width, y the number divided by
// it. On a board 4 wide, 7, 6 and 5 become 3-1, 2-1 and 1-1. The second reward goes on with 4, 3
// and 2, although the first pieces have been placed in between.
TEST_F(BoardsStorageTest, OrderedRewardsContinueWhereThePreviousOnesStopped) {
    const auto order = Order({7, 6, 5, 4, 3, 2, 1, 0});
    boards->GivePuzzlePieceRewards(3, 4, 2, order);
    EXPECT_EQ(Text(boards->UnplacedPieces()), "3-1 2-1 1-1");
    // Iterates over a copy, because PlacePiece removes the piece from the list being walked.
    for (PuzzlePieceIndex piece : PieceList(boards->UnplacedPieces())) boards->PlacePiece(piece);
    boards->GivePuzzlePieceRewards(3, 4, 2, order);
    EXPECT_EQ(Text(boards->UnplacedPieces()), "0-1 3-0 2-0");
    EXPECT_EQ(Saved(), Current());
    EXPECT_EQ(analytics.events,
              (std::vector<std::string>{"PuzzlePieceIndex(3-1) given", "PuzzlePieceIndex(2-1) given", "PuzzlePieceIndex(1-1) given",
                                        "PuzzlePieceIndex(3-1) placed", "PuzzlePieceIndex(2-1) placed", "PuzzlePieceIndex(1-1) placed",
                                        "PuzzlePieceIndex(0-1) given", "PuzzlePieceIndex(3-0) given", "PuzzlePieceIndex(2-0) given"}));
}

// The order is taken up at the index equal to the number of pieces already held, placed and
// unplaced together. With only 1-0 placed on a 3 x 1 board that is index 1: cell 1 is taken, cell
// 2 gives 2-0, and cell 0, which lies before that index, is filled in last. A request for more
// than the free cells gives just those, and a size or amount that makes no sense gives nothing.
TEST_F(BoardsStorageTest, GivesOnlyCellsThatAreReallyFree) {
    const struct {
        const char* name;
        const char* state;
        int amount, width, height;
        std::vector<int> order;
        const char* unplacedAfter;
    } cases[] = {
        {"only the free cells of the board", R"({"placedPieces":[[3,1],[2,1],[1,1],[0,1],[3,0],[2,0]]})", 5, 4, 2,
         {7, 6, 5, 4, 3, 2, 1, 0}, "1-0 0-0"},
        {"nothing of 0", "{}", 0, 2, 2, {0, 1, 2, 3}, ""},
        {"nothing of a negative amount", "{}", -3, 2, 2, {0, 1, 2, 3}, ""},
        {"nothing on a full board", R"({"placedPieces":[[0,0],[1,0]]})", 2, 2, 1, {0, 1}, ""},
        {"nothing on a board without cells", "{}", 3, 0, 5, {}, ""},
        {"nothing on a board of negative size", "{}", 3, -2, -2, {}, ""},
        {"nothing on an absurdly large board", "{}", 3, 100000, 100000, {0}, ""},
        // Damaged states and the debug screen's leftovers: the order never hands out a cell twice.
        {"a piece placed out of order", R"({"placedPieces":[[1,0]]})", 2, 3, 1, {0, 1, 2}, "2-0 0-0"},
        {"earned pieces still unplaced", R"({"unplacedPieces":[[0,0],[1,0]]})", 2, 2, 2, {0, 1, 2, 3}, "0-0 1-0 0-1 1-1"},
        {"cell numbers outside the board", "{}", 2, 2, 1, {5, -1, 1, 0}, "1-0 0-0"},
        // Three cells are free, not 4 - 2; the last one comes from the random part.
        {"pieces off the board in the lists", R"({"placedPieces":[[0,0],[7,7]]})", 5, 2, 2, {0, 1, 2, 3}, "0-1 1-1 1-0"},
    };
    for (const auto& c : cases) {
        Load(c.state);
        const PieceList before = boards->UnplacedPieces();
        boards->GivePuzzlePieceRewards(c.amount, c.width, c.height, c.order);
        EXPECT_EQ(Text(boards->UnplacedPieces()), c.unplacedAfter) << c.name;
        EXPECT_EQ(Saved(), Current()) << c.name << ": always saved";
    }
}

TEST_F(BoardsStorageTest, RandomPiecesFillTheBoardBeyondTheOrderWithoutRepeats) {
    const struct {
        const char* name;
        std::vector<int> order;
    } cases[] = {{"order shorter than the board", {4, 0}}, {"empty order", {}}};
    for (const auto& c : cases)
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            engine::Random::InitState(seed);
            Load("{}");
            // The board has 6 cells: this call gives 4, and the next asks for 10 but can add just
            // the 2 that are left. With the order {4, 0} the first two must be 1-1 and 0-0; the
            // rest are random, hence the run over several seeds.
            boards->GivePuzzlePieceRewards(4, 3, 2, c.order);
            boards->GivePuzzlePieceRewards(10, 3, 2, c.order);
            const PieceList& given = boards->UnplacedPieces();
            ASSERT_EQ(given.size(), 6u) << c.name;
            for (std::size_t i = 0; i < c.order.size(); ++i)
                EXPECT_EQ(given[i], PuzzlePieceIndex(c.order[i] % 3, c.order[i] / 3)) << c.name;
            std::set<std::pair<int, int>> cells;
            for (PuzzlePieceIndex piece : given) cells.emplace(piece.X(), piece.Y());
            EXPECT_EQ(cells.size(), 6u) << c.name << ", seed " << seed;
            // The set sorts by x first, so its ends hold the smallest and largest column. With
            // width and height swapped the largest would be 1, not 2.
            EXPECT_EQ(cells.begin()->first, 0);
            EXPECT_EQ(cells.rbegin()->first, 2);
        }
}

// Placing a piece that was never earned must leave the lists, the file and the events alone; it
// just logs. A piece that was earned moves from one list to the other and is saved at once.
TEST_F(BoardsStorageTest, PlacePieceMovesOnlyEarnedPieces) {
    Load(R"({"unplacedPieces":[[0,0],[1,0]]})");
    const std::string file = ReadFile(folder / "BoardsStorage");

    boards->PlacePiece(PuzzlePieceIndex(5, 5));
    EXPECT_TRUE(log.Contains("PlacePiece: Could not place puzzle piece: PuzzlePieceIndex(5-5), it was not contained in UnplacedPieces"));
    EXPECT_EQ(Current(), R"({"placedPieces":[],"unplacedPieces":[[0,0],[1,0]],"currentBoard":0})");
    EXPECT_EQ(ReadFile(folder / "BoardsStorage"), file) << "nothing saved";

    boards->PlacePiece(PuzzlePieceIndex(1, 0));
    EXPECT_EQ(Current(), R"({"placedPieces":[[1,0]],"unplacedPieces":[[0,0]],"currentBoard":0})");
    EXPECT_EQ(Saved(), Current());
    EXPECT_EQ(analytics.events, std::vector<std::string>{"PuzzlePieceIndex(1-0) placed"});
}

TEST_F(BoardsStorageTest, PlacingAnAlreadyPlacedPieceRemovesItsUnplacedCopyAndSaves) {
    // Loading repairs such a state; here it is set without the repair.
    BoardsStorage state;
    std::string error;
    ASSERT_TRUE(RecordJson::FromJson(R"({"placedPieces":[[0,0]],"unplacedPieces":[[0,0],[1,0]]})", state, error));
    ASSERT_TRUE(boards->FromBytes(state.ToBytes(), error)) << error;

    // The piece is in both lists. The unplaced copy goes and the change is saved, but no event is
    // sent, since nothing new was placed.
    boards->PlacePiece(PuzzlePieceIndex(0, 0));
    EXPECT_TRUE(log.Contains("PlacePiece: Could not place puzzle piece: PuzzlePieceIndex(0-0), it is already added to the "
                             "PlacedPieces, removing from unplacedPieces..."));
    EXPECT_EQ(Current(), R"({"placedPieces":[[0,0]],"unplacedPieces":[[1,0]],"currentBoard":0})");
    EXPECT_EQ(Saved(), Current());
    EXPECT_TRUE(analytics.events.empty());
}

TEST_F(BoardsStorageTest, NextBoardMovesOnOnlyWhenTheTableHasOne) {
    Load(R"({"placedPieces":[[0,0],[1,0]],"currentBoard":0})");
    boards->NextBoard();
    EXPECT_TRUE(log.ContainsSubstring("the number of boards is not known yet"));
    EXPECT_EQ(boards->CurrentBoard(), 0);

    boards->SetBoardCount(2);
    // The reference is kept across NextBoard to show that the list is emptied in place, so holders
    // of it see the new board's state.
    const PieceList& placed = boards->PlacedPieces();
    boards->NextBoard();
    EXPECT_EQ(Current(), R"({"placedPieces":[],"unplacedPieces":[],"currentBoard":1})");
    EXPECT_TRUE(placed.empty()) << "the same list object, emptied";
    EXPECT_EQ(Saved(), Current());

    // The last board: a full board stays as it is and nothing is saved.
    Load(R"({"placedPieces":[[0,0],[1,0]],"currentBoard":1})");
    boards->SetBoardCount(2);
    const std::string file = ReadFile(folder / "BoardsStorage");
    log.Clear();
    boards->NextBoard();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Info);
    EXPECT_EQ(log.Lines()[0].text, "<color=red>Warning:</color> Tried to change to the next board, but the last board is already reached");
    EXPECT_EQ(Text(boards->PlacedPieces()), "0-0 1-0");
    EXPECT_EQ(ReadFile(folder / "BoardsStorage"), file);
}

// With 3 boards the valid numbers are 0 to 2, so a saved 7 becomes 2.
TEST_F(BoardsStorageTest, ASavedBoardPastTheTableMovesToTheLastBoard) {
    Load(R"({"currentBoard":7})");
    boards->SetBoardCount(3);
    EXPECT_EQ(boards->CurrentBoard(), 2);
    EXPECT_TRUE(log.ContainsSubstring("the saved board 7 is past the last board"));
}

TEST_F(BoardsStorageTest, CheatOperations) {
    Load(R"({"placedPieces":[[2,0]],"unplacedPieces":[[1,0],[0,0]]})");
    boards->CheatSetPlacedPieces();
    EXPECT_EQ(Current(), R"({"placedPieces":[[2,0],[1,0],[0,0]],"unplacedPieces":[],"currentBoard":0})");
    EXPECT_EQ(Saved(), Current());

    // Board 4 is accepted while the number of boards is unknown. Once the count is 5, the last
    // valid number is 4, so 5 is refused and the board stays.
    boards->CheatSetBoard(4);
    EXPECT_EQ(Current(), R"({"placedPieces":[[2,0],[1,0],[0,0]],"unplacedPieces":[],"currentBoard":4})");
    EXPECT_EQ(Saved(), Current());
    boards->SetBoardCount(5);
    boards->CheatSetBoard(5);
    EXPECT_TRUE(log.ContainsSubstring("CheatSetBoard: there is no board 5"));
    EXPECT_EQ(boards->CurrentBoard(), 4);
}

}  // namespace

#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "persistence/PuzzlePieceIndex.h"
#include "persistence/Storable.h"
#include "persistence/StorageAnalytics.h"

namespace quobble {

// The puzzle progress: the current board, the pieces on its picture and the pieces earned but not
// yet placed. The two lists live as long as the record and are only ever cleared, so other parts
// of the game may keep references to them. Every change is saved.
class BoardsStorage : public Storable<BoardsStorage> {
public:
    static constexpr std::string_view ClassName = "BoardsStorage";
    // Larger boards than this come from a broken board table; rewards refuse them.
    static constexpr int MaxBoardCells = 1 << 16;

    BoardsStorage() = default;
    explicit BoardsStorage(std::filesystem::path dataFolder) : Storable(std::move(dataFolder)) { Load(); }

    const PieceList& PlacedPieces() const { return placedPieces; }
    const PieceList& UnplacedPieces() const { return unplacedPieces; }
    int CurrentBoard() const { return currentBoard; }

    // Gives up to `amount` pieces of a width × height board: first the next cells of the board's
    // handing-out order (cell n is column n mod width, row n div width), continuing after every
    // piece handed out so far, then random free cells.
    // Only cells that are really free are given, so a damaged record never hangs it. Always saves.
    void GivePuzzlePieceRewards(int amount, int width, int height, std::span<const int> linearPuzzlePieces);
    // Moves an earned piece onto the picture.
    void PlacePiece(PuzzlePieceIndex pieceIndex);
    // Moves to the next board, when the board table has one.
    void NextBoard();
    void CheatSetBoard(int boardIndex);
    void CheatSetPlacedPieces();

    // The size of the board table, which NextBoard needs; until it is set the record refuses to
    // move on. A saved board past the table's end is moved back to its last board.
    void SetBoardCount(int boardCount);
    // The jigsaw size of every board of the table, which also sets the board count. Pieces saved off
    // the current board's cells (a damaged record, or a board made smaller in the content) are
    // dropped, here and at every load, so no board waits for a piece it cannot show.
    struct BoardSize {
        int width = 0;
        int height = 0;
    };
    void SetBoardSizes(std::vector<BoardSize> sizes);
    // Where placed and given pieces are reported; null reports nothing.
    void SetPuzzleEvents(StorageAnalytics* analytics) { analytics_ = analytics; }

    template <class Self, class Visitor>
    static void VisitMembers(Self& self, Visitor&& visit) {
        visit("placedPieces", self.placedPieces);
        visit("unplacedPieces", self.unplacedPieces);
        visit("currentBoard", self.currentBoard);
    }

    // A hand-edited or damaged file may hold a negative board, pieces with negative cells, and
    // pieces listed twice (in one list or in both); those are dropped, the first listing kept.
    void RepairLoaded();

private:
    void Report(PuzzlePieceIndex piece, bool isPlaced) const;
    void DropPiecesOffTheBoard();

    PieceList placedPieces;
    PieceList unplacedPieces;
    int32_t currentBoard = 0;
    int boardCount_ = 0;  // 0: not known yet
    std::vector<BoardSize> boardSizes_;  // empty: not known yet
    StorageAnalytics* analytics_ = nullptr;
};

}  // namespace quobble

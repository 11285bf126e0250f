/*
 * Keeps the jigsaw record consistent while pieces move from free cell to unplaced list to placed
 * list. Rewards append to the unplaced list, PlacePiece moves a piece across, and NextBoard
 * empties both lists for a new picture. The combined length of the lists doubles as the position
 * in the handing-out order. The board table arrives separately from the saved record, so the
 * checks that need sizes do nothing until SetBoardSizes has run, which then applies them to the
 * pieces already loaded.
 */
#include "persistence/BoardsStorage.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace quobble {

void BoardsStorage::GivePuzzlePieceRewards(int amount, int width, int height, std::span<const int> linearPuzzlePieces) {
    // Multiplied in 64 bits, since 65536 x 65536 would overflow an int before the limit could be
    // checked. A width or height of zero or less counts as no cells, so nothing is given.
    const int64_t area = width > 0 && height > 0 ? static_cast<int64_t>(width) * height : 0;
    if (area > MaxBoardCells) {
        engine::LogError(fmt::format("GivePuzzlePieceRewards: a board of {} x {} cells is too large", width, height));
        Save();
        return;
    }
    const int cells = static_cast<int>(area);
    const auto cellOf = [width](PuzzlePieceIndex piece) { return piece.Y() * width + piece.X(); };
    const auto onBoard = [width, height](PuzzlePieceIndex piece) {
        return piece.X() >= 0 && piece.X() < width && piece.Y() >= 0 && piece.Y() < height;
    };
    // Which cells are really free: the lists of a damaged record may repeat pieces or hold some
    // off this board, so counting the lists is not enough.
    std::vector<bool> taken(static_cast<std::size_t>(cells), false);
    int freeCells = cells;
    for (const PieceList* list : {&placedPieces, &unplacedPieces})
        for (PuzzlePieceIndex piece : *list)
            if (onBoard(piece) && !taken[cellOf(piece)]) {
                taken[cellOf(piece)] = true;
                --freeCells;
            }
    // Capping at the free cells lets the random draw always reach the count. A negative amount
    // makes the count negative and both loops are skipped.
    const int count = std::min(amount, freeCells);
    int given = 0;
    const auto give = [&](PuzzlePieceIndex piece) {
        taken[cellOf(piece)] = true;
        unplacedPieces.push_back(piece);
        ++given;
        Report(piece, false);
    };
    // The order continues after every piece of this board handed out so far, placed or not (the
    // game only rewards once all are placed; the debug screen also while some are unplaced).
    // Cells already in a list (a damaged record) and cell numbers outside the board are passed over.
    const std::size_t handedOut = placedPieces.size() + unplacedPieces.size();
    // With 2 pieces placed and 1 unplaced, the search starts at entry 3 of the order. On a board 4
    // wide, an entry of 7 there gives column 3, row 1.
    for (std::size_t i = handedOut; given < count && i < linearPuzzlePieces.size(); ++i) {
        const int cell = linearPuzzlePieces[i];
        // The range tests must come first, as they guard the index into `taken`.
        if (cell < 0 || cell >= cells || taken[cell]) continue;
        give(PuzzlePieceIndex(cell % width, cell / width));
    }
    if (given < count) {
        // Uniform among the free cells, as drawing a random cell until one is free would be.
        std::vector<PuzzlePieceIndex> free;
        for (int cell = 0; cell < cells; ++cell)
            if (!taken[cell]) free.emplace_back(cell % width, cell / width);
        while (given < count && !free.empty()) {
            const int pick = engine::Random::Range(0, static_cast<int>(free.size()));
            const PuzzlePieceIndex piece = free[pick];
            // The last free cell fills the gap, which removes the pick without shifting the rest;
            // the order of the list does not matter to a random draw.
            free[pick] = free.back();
            free.pop_back();
            give(piece);
        }
    }
    Save();
}

// Only a piece in the unplaced list can be placed; otherwise nothing changes and nothing is saved.
void BoardsStorage::PlacePiece(PuzzlePieceIndex pieceIndex) {
    const auto unplaced = std::find(unplacedPieces.begin(), unplacedPieces.end(), pieceIndex);
    if (unplaced == unplacedPieces.end()) {
        engine::LogError(fmt::format(
            "PlacePiece: Could not place puzzle piece: {0}, it was not contained in UnplacedPieces", pieceIndex.ToString()));
        return;
    }
    unplacedPieces.erase(unplaced);
    if (std::find(placedPieces.begin(), placedPieces.end(), pieceIndex) != placedPieces.end()) {
        engine::LogError(fmt::format("PlacePiece: Could not place puzzle piece: {0}, it is already added to the "
                                     "PlacedPieces, removing from unplacedPieces...",
                                     pieceIndex.ToString()));
        // The piece was in both lists. Its unplaced entry is already gone, so that removal is
        // saved, but no second placement is reported.
        Save();
        return;
    }
    placedPieces.push_back(pieceIndex);
    Report(pieceIndex, true);
    Save();
}

void BoardsStorage::NextBoard() {
    if (boardCount_ <= 0) {
        engine::LogError(fmt::format("NextBoard: the number of boards is not known yet, staying on board {}", currentBoard));
        return;
    }
    // Computed in 64 bits so that a damaged board number at the int32 limit cannot overflow. With
    // 10 boards, board 9 is the last and the step to 10 is refused.
    const int64_t next = static_cast<int64_t>(currentBoard) + 1;
    if (next < 0 || next >= boardCount_) {
        engine::LogInfo("<color=red>Warning:</color> Tried to change to the next board, but the last board is already reached");
        return;
    }
    currentBoard = static_cast<int32_t>(next);
    placedPieces.clear();
    unplacedPieces.clear();
    Save();
}

void BoardsStorage::CheatSetBoard(int boardIndex) {
    // While the board count is unknown, any board number from 0 up is accepted.
    if (boardIndex < 0 || (boardCount_ > 0 && boardIndex >= boardCount_)) {
        engine::LogError(fmt::format("CheatSetBoard: there is no board {}", boardIndex));
        return;
    }
    currentBoard = boardIndex;
    // Unlike NextBoard, this keeps the pieces, apart from those that do not fit the chosen board.
    DropPiecesOffTheBoard();
    Save();
}

// Moves the whole unplaced list across at once, without the analytics report that PlacePiece sends
// for a piece.
void BoardsStorage::CheatSetPlacedPieces() {
    placedPieces.insert(placedPieces.end(), unplacedPieces.begin(), unplacedPieces.end());
    unplacedPieces.clear();
    Save();
}

void BoardsStorage::SetBoardCount(int boardCount) {
    if (boardCount <= 0) {
        engine::LogError(fmt::format("SetBoardCount: a board table of {} boards", boardCount));
        boardCount_ = 0;
        return;
    }
    boardCount_ = boardCount;
    if (currentBoard < boardCount) return;
    engine::LogWarning(fmt::format("BoardsStorage: the saved board {} is past the last board, using board {}", currentBoard,
                                   boardCount - 1));
    // Changed in memory only; the corrected board reaches the file with the next save.
    currentBoard = boardCount - 1;
}

void BoardsStorage::SetBoardSizes(std::vector<BoardSize> sizes) {
    // Must come first: it reads the size before the move below empties `sizes`, and it brings the
    // current board into the table before that board's size is looked up.
    SetBoardCount(static_cast<int>(sizes.size()));
    boardSizes_ = std::move(sizes);
    DropPiecesOffTheBoard();
}

void BoardsStorage::DropPiecesOffTheBoard() {
    // Without a size for the current board there is nothing to compare against, so the pieces stay
    // as they are.
    if (currentBoard < 0 || currentBoard >= static_cast<int>(boardSizes_.size())) return;
    const BoardSize size = boardSizes_[static_cast<std::size_t>(currentBoard)];
    std::size_t dropped = 0;
    for (PieceList* list : {&placedPieces, &unplacedPieces}) {
        // The order of handing out continues after the pieces kept, so a dropped piece's cell is
        // handed out again.
        const auto off = std::remove_if(list->begin(), list->end(), [size](PuzzlePieceIndex piece) {
            // Only the upper edges are tested here; RepairLoaded removes negative cells from a
            // loaded record.
            return piece.X() >= size.width || piece.Y() >= size.height;
        });
        dropped += static_cast<std::size_t>(list->end() - off);
        list->erase(off, list->end());
    }
    if (dropped > 0)
        engine::LogWarning(fmt::format("BoardsStorage: dropped {} saved pieces outside the {} x {} cells of board {}", dropped,
                                       size.width, size.height, currentBoard));
}

void BoardsStorage::RepairLoaded() {
    if (currentBoard < 0) {
        engine::LogWarning(fmt::format("BoardsStorage: the saved board {} is negative, using board 0", currentBoard));
        currentBoard = 0;
    }
    // Shared by both lists, with the placed one read first: a piece found in both stays placed and
    // loses its unplaced entry.
    std::set<std::pair<int, int>> seen;
    std::size_t dropped = 0;
    for (PieceList* list : {&placedPieces, &unplacedPieces}) {
        PieceList kept;
        for (PuzzlePieceIndex piece : *list)
            if (piece.X() >= 0 && piece.Y() >= 0 && seen.emplace(piece.X(), piece.Y()).second) kept.push_back(piece);
        dropped += list->size() - kept.size();
        *list = std::move(kept);  // the same list object, as holders of a reference expect
    }
    if (dropped > 0)
        engine::LogWarning(fmt::format("BoardsStorage: dropped {} saved pieces that were listed twice or off the board", dropped));
    // Runs last, because it needs the board number corrected above.
    DropPiecesOffTheBoard();
}

void BoardsStorage::Report(PuzzlePieceIndex piece, bool isPlaced) const {
    if (analytics_) analytics_->SendPuzzlePieceEvent(piece, isPlaced);
}

}  // namespace quobble

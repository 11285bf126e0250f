#pragma once
#include <string>
#include <vector>

namespace quobble {

// One row of the board table: one picture board.
struct BoardsData {
    int boardindex = 0;            // carried, not read
    int boardwidth = 0;            // jigsaw columns
    int boardheight = 0;           // jigsaw rows
    std::vector<int> piecesorder;  // the k-th piece given is cell piecesorder[k]: column n % width, row n / width
    std::string pieces;            // carried, not read
    std::string totalpices;        // carried, not read

    int& Boardindex() { return boardindex; }
    int Boardindex() const { return boardindex; }
    int& Boardwidth() { return boardwidth; }
    int Boardwidth() const { return boardwidth; }
    int& Boardheight() { return boardheight; }
    int Boardheight() const { return boardheight; }
    std::vector<int>& Piecesorder() { return piecesorder; }
    const std::vector<int>& Piecesorder() const { return piecesorder; }
    std::string& Pieces() { return pieces; }
    const std::string& Pieces() const { return pieces; }
    std::string& Totalpices() { return totalpices; }
    const std::string& Totalpices() const { return totalpices; }
};

// The board table; row i is board i of the saved board index.
struct Boards {
    std::string SheetName;
    std::string WorksheetName;
    std::vector<BoardsData> dataArray;

    // The number of pieces of board boardIndex; 0, with an error in the log, for an index
    // outside the table.
    int GetBoardLength(int boardIndex) const;
};

}  // namespace quobble

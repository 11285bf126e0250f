#pragma once
#include <string>

namespace quobble {

// One cell of a puzzle board: column X from the left edge, row Y from the bottom edge.
class PuzzlePieceIndex {
public:
    constexpr PuzzlePieceIndex() = default;
    constexpr PuzzlePieceIndex(int x, int y) : x_(x), y_(y) {}

    constexpr int X() const { return x_; }
    constexpr int Y() const { return y_; }
    friend constexpr bool operator==(PuzzlePieceIndex, PuzzlePieceIndex) = default;

    // "PuzzlePieceIndex(3-5)" for column 3, row 5.
    std::string ToString() const;

private:
    int x_ = 0;
    int y_ = 0;
};

}  // namespace quobble

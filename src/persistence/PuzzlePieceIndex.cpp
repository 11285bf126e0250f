/*
 * Formats a cell as text, column first, without checking its range.
 */
#include "persistence/PuzzlePieceIndex.h"

#include <fmt/format.h>

namespace quobble {

std::string PuzzlePieceIndex::ToString() const { return fmt::format("PuzzlePieceIndex({0}-{1})", x_, y_); }

}  // namespace quobble

#include "core/Boards.h"

#include "engine/core/Log.h"

namespace quobble {

int Boards::GetBoardLength(int boardIndex) const {
    // A negative index is as far outside the table as one past its end.
    if (boardIndex < 0 || boardIndex >= static_cast<int>(dataArray.size())) {
        engine::LogError("GetBoardLength: Could not get board length for index " + std::to_string(boardIndex));
        return 0;
    }
    const BoardsData& row = dataArray[boardIndex];
    return row.boardwidth * row.boardheight;
}

}  // namespace quobble

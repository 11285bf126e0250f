#include "puzzle/TrayLayout.h"

#include <algorithm>

namespace quobble {

TrayLayout TrayLayout::Of(int count, glm::vec2 halfSize, float pieceSpan) {
    TrayLayout layout;
    if (count <= 0) return layout;
    // The grid with the largest slots: one row of many pieces, or more rows of fewer.
    int rows = 1, columns = count;
    float best = 0.0f;
    for (int r = 1; r <= count; ++r) {
        const int c = (count + r - 1) / r;
        const float slot = std::min(2.0f * halfSize.x / static_cast<float>(c), 2.0f * halfSize.y / static_cast<float>(r));
        if (slot > best) {
            best = slot;
            rows = r;
            columns = c;
        }
    }
    const glm::vec2 cell(2.0f * halfSize.x / static_cast<float>(columns), 2.0f * halfSize.y / static_cast<float>(rows));
    layout.scale = pieceSpan > 0.0f ? std::min(1.0f, std::min(cell.x, cell.y) / pieceSpan) : 1.0f;
    for (int i = 0; i < count; ++i) {
        const int row = i / columns, column = i % columns;
        // A last row that is not full is centred.
        const int inRow = std::min(columns, count - row * columns);
        const float x = -halfSize.x + (static_cast<float>(column) + 0.5f + 0.5f * static_cast<float>(columns - inRow)) * cell.x;
        const float y = halfSize.y - (static_cast<float>(row) + 0.5f) * cell.y;
        layout.points.emplace_back(x, y);
    }
    return layout;
}

}  // namespace quobble

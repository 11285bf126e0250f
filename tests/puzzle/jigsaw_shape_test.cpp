#include <gtest/gtest.h>

#include "puzzle/JigsawShader.h"

namespace {

using quobble::JigsawShader::PieceDistance;

// Points on a fine grid around a shared edge belong to exactly one of the two pieces, whichever
// of them has the tab: neighbours meet with no gap and no overlap.
TEST(JigsawShape, NeighboursShareEveryPointOfTheirEdgeExactlyOnce) {
    constexpr float Seam = 1e-4f;  // the shader's tie rule: right on the outline both draw
    struct Case {
        const char* name;
        glm::vec2 step;          // from the first piece's cell to its neighbour's
        glm::vec4 first, second;  // edge codes: left, right, top, bottom
    };
    const Case cases[] = {
        {"tab to the right", {1, 0}, {2, 1, 2, 2}, {0, 2, 2, 2}},
        {"blank to the right", {1, 0}, {2, 0, 2, 2}, {1, 2, 2, 2}},
        {"tab upwards", {0, 1}, {2, 2, 1, 2}, {2, 2, 2, 0}},
        {"blank upwards", {0, 1}, {2, 2, 0, 2}, {2, 2, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int both = 0, neither = 0;
        for (int i = 0; i <= 400; ++i)
            for (int j = 0; j <= 400; ++j) {
                // The two cells and a margin around them, in the first piece's cells.
                const glm::vec2 low(-0.2f), high = glm::vec2(1.2f) + c.step;
                const glm::vec2 p = low + (high - low) * glm::vec2(i, j) / 400.0f;
                const float a = PieceDistance(p, c.first), b = PieceDistance(p - c.step, c.second);
                const bool inside = p.x > 0 && p.y > 0 && p.x < 1 + c.step.x && p.y < 1 + c.step.y;
                if (std::abs(a) < Seam || std::abs(b) < Seam) continue;
                if (inside) {
                    both += a < 0 && b < 0;
                    neither += a >= 0 && b >= 0;
                } else {
                    EXPECT_FALSE(a < 0 || b < 0) << p.x << "," << p.y;  // nothing outside the straight borders
                }
            }
        EXPECT_EQ(both, 0);
        EXPECT_EQ(neither, 0);
    }
}

TEST(JigsawShape, TabsReachIntoTheNeighbourAndStayInsideTheSquare) {
    const glm::vec4 tabRight{2, 1, 2, 2}, blankRight{2, 0, 2, 2};
    // Cells from the piece's own cell at the middle of its right edge.
    EXPECT_LT(PieceDistance({1.25f, 0.5f}, tabRight), 0.0f);   // the tab's head
    EXPECT_GT(PieceDistance({0.75f, 0.5f}, blankRight), 0.0f);  // the blank takes the same room
    EXPECT_GT(PieceDistance({1.02f, 0.2f}, tabRight), 0.0f);   // beside the neck the edge is straight
    EXPECT_LT(PieceDistance({0.98f, 0.2f}, blankRight), 0.0f);
    // The drawn quad reaches Reach beyond the piece's own cell on every side: the softest,
    // grown look (the pick-up shadow: 0.03 grown, 0.07 soft) has faded out before its border.
    const float r = quobble::JigsawShader::Reach;
    const glm::vec4 allTabs{1, 1, 1, 1};
    for (float t = -r; t <= 1 + r; t += 0.01f)
        for (glm::vec2 p : {glm::vec2(-r, t), glm::vec2(1 + r, t), glm::vec2(t, -r), glm::vec2(t, 1 + r)})
            EXPECT_GT(PieceDistance(p, allTabs) - 0.03f, 0.07f) << p.x << "," << p.y;
}

}  // namespace

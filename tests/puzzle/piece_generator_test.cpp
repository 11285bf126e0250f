#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <utility>

#include "engine/core/Random.h"
#include "engine/render/MeshFilter.h"
#include "puzzle/JigsawShader.h"
#include "puzzle/BoardFixture.h"

using puzzle_test::BoardFixture;
using quobble::PuzzlePieceIndex;

namespace {

using GeneratorTest = BoardFixture;

glm::vec4 MeshColour(quobble::DraggablePiece& piece) {
    return piece.GetComponent<engine::MeshFilter>()->sharedMesh()->colors.at(0);
}

TEST_F(GeneratorTest, PiecesOfAFourByTwoBoardShowTheirNeighbourhoodAndCarryTheirEdges) {
    UseBoards({{4, 2}});
    Progress(8, 7);  // every cell has a piece, one still to drag
    Open();
    ASSERT_EQ(Pieces().size(), 8u);
    for (quobble::DraggablePiece* piece : Pieces()) {
        const float x = static_cast<float>(piece->PieceIndex().X()), y = static_cast<float>(piece->PieceIndex().Y());
        SCOPED_TRACE(piece->PieceIndex().ToString());
        EXPECT_EQ(piece->TargetPosition(), glm::vec2(x - 1.5f, y - 0.5f));
        // Three cells wide on the board; the one in the tray lies smaller until it is picked up.
        if (piece->IsPlaced()) EXPECT_EQ(piece->transform().localScale(), glm::vec3(3.0f));
        else EXPECT_LE(piece->transform().localScale().x, 3.0f);
        const engine::Mesh& mesh = *piece->GetComponent<engine::MeshFilter>()->sharedMesh();
        // The quad covers the piece's cell and the reach of its tabs; the picture under it is
        // the picture under those cells.
        const float lo = (1 - quobble::JigsawShader::Reach) / 3, hi = (2 + quobble::JigsawShader::Reach) / 3;
        ASSERT_EQ(mesh.vertices.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            const glm::vec2 corner(i % 2, i / 2);  // the template square's corner
            const glm::vec2 t = glm::vec2(lo) + corner * (hi - lo);
            EXPECT_NEAR(mesh.uv2[i].x, t.x, 1e-6f);
            EXPECT_NEAR(mesh.uv2[i].y, t.y, 1e-6f);
            EXPECT_NEAR(mesh.vertices[i].x, t.x - 0.5f, 1e-6f);
            EXPECT_NEAR(mesh.vertices[i].y, t.y - 0.5f, 1e-6f);
            EXPECT_NEAR(mesh.uv[i].x, 0.25f * (x - 1 + 3 * t.x), 1e-6f);
            EXPECT_NEAR(mesh.uv[i].y, 0.5f * (y - 1 + 3 * t.y), 1e-6f);
        }
        ASSERT_EQ(mesh.colors.size(), 4u);
        for (const engine::Color& c : mesh.colors) EXPECT_EQ(c, Generator().EdgeCodes(piece->PieceIndex()));
        // The outline and the shadow draw the same shape.
        for (const auto& filter : piece->meshFilters) EXPECT_EQ(filter->sharedMesh(), piece->GetComponent<engine::MeshFilter>()->sharedMesh());
    }
    quobble::DraggablePiece* corner = PieceAt({0, 0}, true);
    if (!corner) corner = PieceAt({0, 0}, false);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->TargetPosition(), glm::vec2(-1.5f, -0.5f));
    // Its first corner lies Reach left of and below the picture's own corner.
    const glm::vec2 cornerUv = corner->GetComponent<engine::MeshFilter>()->sharedMesh()->uv[0];
    EXPECT_NEAR(cornerUv.x, -0.25f * quobble::JigsawShader::Reach, 1e-6f);
    EXPECT_NEAR(cornerUv.y, -0.5f * quobble::JigsawShader::Reach, 1e-6f);
    EXPECT_EQ(MeshColour(*corner).x, 2.0f);  // left
    EXPECT_EQ(MeshColour(*corner).w, 2.0f);  // bottom
}

// Every cell without a placed piece shows its outline (on a dark picture the dimmed empty cells
// and the placed pieces look alike without it); a piece placed there hides it, also after a rebuild.
TEST_F(GeneratorTest, EmptyCellsShowTheirOutlineUntilAPieceIsPlacedThere) {
    UseBoards({{3, 2}});
    Progress(4, 2);  // two placed, two in the tray, two not earned yet
    Open();
    const auto sorted = [](std::vector<quobble::PuzzlePieceIndex> cells) {
        std::sort(cells.begin(), cells.end(), [](auto a, auto b) { return a.X() * 10 + a.Y() < b.X() * 10 + b.Y(); });
        return cells;
    };
    const auto empty = [&] {
        std::vector<quobble::PuzzlePieceIndex> cells;
        const auto& placed = Boards().PlacedPieces();
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 2; ++y)
                if (std::find(placed.begin(), placed.end(), quobble::PuzzlePieceIndex(x, y)) == placed.end()) cells.emplace_back(x, y);
        return cells;
    };
    EXPECT_EQ(sorted(Generator().ShownSlots()), sorted(empty()));
    EXPECT_EQ(Generator().ShownSlots().size(), 4u);
    h_.Advance(4);
    DragToCell(*Generator().UnplacedDraggablePieces()[0]);
    EXPECT_EQ(sorted(Generator().ShownSlots()), sorted(empty()));
    EXPECT_EQ(Generator().ShownSlots().size(), 3u);
    Generator().SetupBoard(3, 2);
    h_.Frame();
    EXPECT_EQ(sorted(Generator().ShownSlots()), sorted(empty()));
}

TEST_F(GeneratorTest, NeighboursCarryOppositeCodesAndBordersAreStraight) {
    UseBoards({{4, 2}});
    Open();
    for (auto [w, h] : {std::pair{4, 2}, {1, 1}, {6, 4}, {7, 5}, {3, 1}, {1, 3}}) {
        Generator().SetupBoard(w, h);
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) {
                SCOPED_TRACE(testing::Message() << w << "x" << h << " cell " << x << "," << y);
                const glm::vec4 c = Generator().EdgeCodes({x, y});
                EXPECT_EQ(c.x == 2.0f, x == 0);
                EXPECT_EQ(c.y == 2.0f, x == w - 1);
                EXPECT_EQ(c.z == 2.0f, y == h - 1);
                EXPECT_EQ(c.w == 2.0f, y == 0);
                // One side a tab, the other a blank.
                if (x + 1 < w) {
                    EXPECT_EQ(c.y + Generator().EdgeCodes({x + 1, y}).x, 1.0f);
                }
                if (y + 1 < h) {
                    EXPECT_EQ(c.z + Generator().EdgeCodes({x, y + 1}).w, 1.0f);
                }
            }
    }
}

TEST_F(GeneratorTest, ARebuildGivesTheSameEdgesAndTheSameScatter) {
    UseBoards({{5, 4}});
    Progress(6, 2);
    Open();
    const auto snapshot = [this] {
        std::map<std::pair<int, int>, std::pair<glm::vec4, glm::vec3>> cells;
        for (quobble::DraggablePiece* piece : Pieces())
            if (!piece->IsPlaced())
                cells[{piece->PieceIndex().X(), piece->PieceIndex().Y()}] = {Generator().EdgeCodes(piece->PieceIndex()),
                                                                              piece->transform().position()};
        return cells;
    };
    const auto first = snapshot();
    EXPECT_EQ(first.size(), 4u);
    engine::Random::InitState(12345);  // whatever the generator held before
    Generator().SetupBoard(5, 4);
    h_.Frame();  // the old pieces go at the end of the frame
    EXPECT_EQ(snapshot(), first);
}

TEST_F(GeneratorTest, TheBoardFitsItsAreaAndKeepsItForTheNextBoard) {
    struct Case {
        glm::vec2 area;
        float cell;
    };
    for (const Case& c : {Case{{400, 100}, 50}, Case{{400, 400}, 100}}) {
        SCOPED_TRACE(testing::Message() << c.area.x << "x" << c.area.y);
        UseBoards({{4, 2}});
        Open([&] { board_->pieceGenerator->gameObject().GetComponent<engine::ui::RectTransform>()->SetSizeDelta(c.area); });
        auto& own = *Generator().gameObject().GetComponent<engine::ui::RectTransform>();
        EXPECT_EQ(Generator().helpImage->sizeDelta(), glm::vec2(4 * c.cell, 2 * c.cell));
        EXPECT_EQ(own.sizeDelta(), glm::vec2(4 * c.cell + 10, 2 * c.cell + 10));
        EXPECT_EQ(Generator().piecesParent->transform().localScale(), glm::vec3(c.cell, c.cell, 1));
        EXPECT_EQ(glm::vec2(Generator().piecesParent->transform().localPosition()), glm::vec2(0));
        // The next board is fitted into the same area, not into the rectangle fitted to this one.
        Generator().SetupBoard(4, 3);
        const float next = std::min(c.area.x / 4, c.area.y / 3);
        EXPECT_FLOAT_EQ(Generator().piecesParent->transform().localScale().x, next);
    }
}

TEST_F(GeneratorTest, HelpGivesTheUnplacedPiecesHintsInOrderUntilTheLastHasOne) {
    UseBoards({{4, 2}});
    Progress(3, 0);
    Open();
    const auto unplaced = Generator().UnplacedDraggablePieces();
    ASSERT_EQ(unplaced.size(), 3u);
    for (int call = 0; call < 4; ++call) {
        SCOPED_TRACE(call);
        EXPECT_EQ(Generator().RequestHelp(), call != 2);
        for (int i = 0; i < 3; ++i) {
            quobble::DraggablePiece* hint = unplaced[i]->HelperPiece();
            ASSERT_EQ(hint != nullptr, i <= call);
            if (!hint) continue;
            EXPECT_TRUE(hint->IsPlaced());
            EXPECT_EQ(hint->PieceIndex(), unplaced[i]->PieceIndex());
            EXPECT_EQ(glm::vec2(hint->transform().localPosition()), unplaced[i]->TargetPosition());
        }
    }
    EXPECT_EQ(Pieces().size(), 6u);  // three pieces, three hints, nothing more from the fourth call

    // Placing a piece takes its hint away.
    h_.Advance(5);  // every piece has landed
    const engine::Ref<quobble::DraggablePiece> hint(unplaced[0]->HelperPiece());
    ASSERT_TRUE(hint);
    DragToCell(*unplaced[0]);
    EXPECT_TRUE(unplaced[0]->IsPlaced());
    EXPECT_FALSE(hint);
}

}  // namespace

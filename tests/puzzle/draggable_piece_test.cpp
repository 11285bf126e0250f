/*
 * Follows a piece from its flight into the tray, through pick-up and drop, to its cell or back to
 * its slot, and checks that resting pieces stay within reach and apart. Some tests call the
 * pointer handlers directly, to put a piece at an exact spot, while others inject pointer events
 * so that finding the piece under the pointer takes part too. Depth tells the state: z is -1 in
 * the hand, -0.5 at rest and 0 in the parent's space once placed. Waiting times follow the throw:
 * piece k, counted from 0, leaves after k + 1 seconds and lands after k + 2.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/core/Screen.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Button.h"
#include "puzzle/BoardFixture.h"
#include "puzzle/JigsawShader.h"

using puzzle_test::BoardFixture;

namespace {

using PieceTest = BoardFixture;

// The position stays at its default. The drop test moves the piece itself, and the flight test
// fills the position in.
engine::PointerEventData Mouse() { return engine::PointerEventData{}; }

TEST_F(PieceTest, ADropWithinHalfACellSnapsInAndIsSaved) {
    struct Case {
        glm::vec2 miss;  // cells from the target
        bool snaps;
    };
    // The limit is a distance of half a cell and includes the half itself. The diagonal miss of
    // 0.35 and 0.35 is about 0.495 long and still snaps, while 0.51 along one axis does not.
    const Case cases[] = {{{0.5f, 0}, true}, {{0, -0.5f}, true}, {{0.35f, 0.35f}, true}, {{0.51f, 0}, false}, {{0, -1.2f}, false}};
    UseBoards({{4, 2}});
    Progress(5, 0);
    Open();
    // The fifth piece lands after 6 seconds, so all of them rest in their slots when these are
    // read below.
    h_.Advance(7);  // all five have landed
    const auto pieces = Generator().UnplacedDraggablePieces();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "miss " << c.miss.x << "," << c.miss.y);
        quobble::DraggablePiece& piece = *pieces[i];
        // Read before the pick-up changes both, as the values a missed drop must come back to.
        const glm::vec3 slot = piece.transform().position(), slotScale = piece.transform().localScale();
        auto data = Mouse();
        piece.OnPointerDown(data);
        // A piece in the hand is a tenth larger than a placed one. Placed it has scale 3, because
        // its square spans three cells.
        EXPECT_NEAR(piece.transform().localScale().x, 3.3f, 1e-5f);
        EXPECT_EQ(piece.transform().position().z, -1.0f);
        EXPECT_TRUE(piece.pickupShadow->activeSelf());
        // The target is in the parent's space, where one unit is one cell, so the miss can be
        // added as it is. The depth of the held piece is kept.
        const glm::vec3 drop(piece.TargetPosition() + c.miss, piece.transform().localPosition().z);
        piece.transform().SetLocalPosition(drop);
        piece.OnPointerUp(data);
        h_.Frame();

        EXPECT_FALSE(piece.pickupShadow->activeSelf());
        EXPECT_EQ(piece.IsPlaced(), c.snaps);
        const auto& placed = Boards().PlacedPieces();
        // Looks in the saved progress too, so a piece that only looks placed would not pass.
        EXPECT_EQ(std::find(placed.begin(), placed.end(), piece.PieceIndex()) != placed.end(), c.snaps);
        EXPECT_EQ(piece.outline->activeSelf(), !c.snaps);
        // Without its collider a placed piece is no longer found under the pointer. The direct
        // call of OnPointerDown below shows that the handler itself also ignores it.
        EXPECT_EQ(piece.GetComponent<engine::Collider2D>()->enabled(), !c.snaps);
        if (c.snaps) {
            EXPECT_NEAR(piece.transform().localScale().x, 3.0f, 1e-5f);
            EXPECT_EQ(piece.transform().localPosition(), glm::vec3(piece.TargetPosition(), 0));
            // A placed piece ignores the pointer from now on.
            piece.OnPointerDown(data);
            EXPECT_EQ(piece.transform().localPosition(), glm::vec3(piece.TargetPosition(), 0));
            EXPECT_NEAR(piece.transform().localScale().x, 3.0f, 1e-5f);
        } else {
            // Back in the resting layer at once, and soon back in its own slot of the tray at the
            // tray's size, idling.
            EXPECT_EQ(piece.transform().position().z, -0.5f);
            // Long enough for the way back to the slot. The idle animation starts again once the
            // piece is there.
            h_.Advance(0.4);
            EXPECT_LT(glm::distance(piece.transform().position(), slot), 1e-3f);
            EXPECT_EQ(piece.transform().localScale(), slotScale);
            EXPECT_TRUE(piece.idleAnimation->isPlaying());
        }
    }
}

TEST_F(PieceTest, EarnedPiecesFlyInOneAfterAnotherAndRestInTheTray) {
    UseBoards({{4, 2}});
    Progress(3, 0);
    Open();
    const double built = engine::Time::time;
    const auto pieces = Generator().UnplacedDraggablePieces();
    std::vector<glm::vec3> starts;
    // Read while all the pieces still wait at their starts, since the first one leaves a second
    // after opening.
    for (const auto& piece : pieces) starts.push_back(piece->transform().position());
    // A value of -1 means not seen yet, so the loop below records just the first frame in which a
    // piece has moved or begun to idle.
    std::vector<double> left(pieces.size(), -1), landed(pieces.size(), -1);
    // The third piece lands after 4 seconds, which leaves one second to spare.
    while (engine::Time::time < built + 5) {
        h_.Frame();
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            if (left[k] < 0 && pieces[k]->transform().position() != starts[k]) left[k] = engine::Time::time - built;
            if (landed[k] < 0 && pieces[k]->idleAnimation->isPlaying()) landed[k] = engine::Time::time - built;
        }
    }
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(glm::length(starts[k]), pieces[k]->throwInitialDistance, 1e-2f);
        // The k-th waits k + 1 seconds and flies for one.
        EXPECT_NEAR(left[k], static_cast<double>(k + 1), 0.05);
        EXPECT_NEAR(landed[k], static_cast<double>(k + 2), 0.05);
        // The two lengths compared at the end add up to the full distance only if the rest lies on
        // the straight line between the start and the middle. A piece that came to rest to the
        // side would make the sum larger.
        const glm::vec3 rest = pieces[k]->transform().position();
        EXPECT_LE(std::abs(rest.x), pieces[k]->initialPositionLimits.x);
        EXPECT_LE(std::abs(rest.y), pieces[k]->initialPositionLimits.y);
        EXPECT_EQ(rest.z, -0.5f);
        // Straight in: the rest lies on the way from the start to the tray's middle.
        EXPECT_NEAR(glm::length(glm::vec2(rest)) + glm::distance(glm::vec2(rest), glm::vec2(starts[k])),
                    glm::length(glm::vec2(starts[k])), 1e-2f);
    }
}

TEST_F(PieceTest, APieceCaughtInFlightStaysInHand) {
    UseBoards({{4, 2}});
    Progress(1, 0);
    Open();
    quobble::DraggablePiece& piece = *Generator().UnplacedDraggablePieces()[0];
    // The first piece leaves at 1 second and lands at 2, so 1.3 is about a third of the way.
    h_.Advance(1.3);  // mid-flight
    auto data = Mouse();
    data.position = glm::vec2(engine::Camera::main()->WorldToScreenPoint(piece.transform().position()));
    piece.OnPointerDown(data);
    piece.OnDrag(data);
    // Read after the drag, which may move the piece to its place above the pointer.
    const glm::vec3 held = piece.transform().position();
    // Runs past the moment when the flight would have ended. The exact comparison shows that the
    // throw no longer moves the piece at all.
    h_.Advance(1.0);
    EXPECT_EQ(piece.transform().position(), held);
    piece.OnPointerUp(data);
    h_.Advance(0.4);
    EXPECT_FALSE(piece.IsPlaced());
    EXPECT_TRUE(piece.idleAnimation->isPlaying());
}

// Over the locked Play button or at the screen's edge (where the piece, riding above the finger,
// would lie beyond the screen), a piece let go can be picked up again and placed.
TEST_F(PieceTest, APieceLetGoAnywhereStaysWithinReach) {
    const glm::vec2 letGo[] = {{540, 1919}, {1, 1}, {540, 90}};
    UseBoards({{6, 4}});
    Progress(3, 0);
    Open();
    h_.Advance(5);
    const engine::Camera& camera = *engine::Camera::main();
    using Phase = engine::PointerEvent::Phase;
    for (std::size_t i = 0; i < std::size(letGo); ++i) {
        SCOPED_TRACE(testing::Message() << letGo[i].x << "," << letGo[i].y);
        quobble::DraggablePiece& piece = *Generator().UnplacedDraggablePieces()[i];
        const glm::vec2 from(camera.WorldToScreenPoint(piece.transform().position()));
        // A smaller z is nearer to the camera, so the press finds this piece and not a neighbour
        // that lies over it.
        piece.transform().SetPosition(piece.transform().position() - glm::vec3(0, 0, 0.1f));  // over the rest
        // Each event gets a frame of its own, so press, move and release are handled one after the
        // other as with a real pointer.
        for (auto [phase, at] : {std::pair{Phase::Down, from}, {Phase::Move, letGo[i]}, {Phase::Up, letGo[i]}}) {
            engine::Input::InjectPointer({0, phase, at, {0, 0}});
            h_.Frame();
        }
        // Gives the piece time to come back from where it was let go before its place is read.
        h_.Advance(0.4);
        const glm::vec3 at = camera.WorldToScreenPoint(piece.transform().position());
        EXPECT_GT(at.x, 0);
        EXPECT_LT(at.x, engine::Screen::width);
        EXPECT_GT(at.y, 0);
        EXPECT_LT(at.y, engine::Screen::height);
        EXPECT_FALSE(piece.IsPlaced());
        // Being on screen is not enough: the piece must also be found by a new press and go home
        // from there.
        DragToCell(piece);
        EXPECT_TRUE(piece.IsPlaced());
    }
}

// The box around a piece's outline on the screen, found from the jigsaw's own cut of its square
// (three cells wide, the piece's cell in the middle third) as the piece lies now, sway and all.
struct ScreenBox {
    // Starts inside out, so the first point sets both corners. A box that never got a point
    // overlaps nothing.
    glm::vec2 lo{1e9f}, hi{-1e9f};
    // The comparisons are strict, so boxes that just touch do not count as overlapping.
    bool Overlaps(const ScreenBox& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
};

// Tests a grid of 49 x 49 points over the piece's square and keeps those inside the cut, where the
// distance is not positive. The points lie 3 / 48 = 0.0625 cells apart, so the box can fall short
// of the true outline by up to about that much on each side.
ScreenBox BoxOf(quobble::DraggablePiece& piece, glm::vec4 edgeCodes) {
    const engine::Camera& camera = *engine::Camera::main();
    constexpr int Steps = 48;
    ScreenBox box;
    for (int i = 0; i <= Steps; ++i)
        for (int j = 0; j <= Steps; ++j) {
            // Runs from -1 to 2 in both directions, with the piece's own cell from 0 to 1.
            const glm::vec2 cell(-1.0f + 3.0f * i / Steps, -1.0f + 3.0f * j / Steps);
            if (quobble::JigsawShader::PieceDistance(cell, edgeCodes) > 0.0f) continue;
            // Maps cells to the piece's local square, which is one unit wide around its middle: -1
            // becomes -0.5, 0.5 becomes 0 and 2 becomes 0.5. The piece's transform then adds
            // scale, place and sway.
            const glm::vec3 square((cell + 1.0f) / 3.0f - 0.5f, 0.0f);
            const glm::vec2 at(camera.WorldToScreenPoint(piece.transform().TransformPoint(square)));
            box.lo = glm::min(box.lo, at);
            box.hi = glm::max(box.hi, at);
        }
    return box;
}

// Takes the world corners as screen points without the camera, as the canvas is laid out in
// pixels. That makes this box comparable with those of the pieces.
ScreenBox BoxOf(engine::ui::RectTransform& rect) {
    ScreenBox box;
    for (const glm::vec3& corner : rect.GetWorldCorners()) {
        box.lo = glm::min(box.lo, glm::vec2(corner));
        box.hi = glm::max(box.hi, glm::vec2(corner));
    }
    return box;
}

struct TrayCase {
    int width, height, earned;
};

class TrayTest : public BoardFixture, public testing::WithParamInterface<TrayCase> {};

// However many pieces a level pays (three at most; the testing screen gives more) and whatever the
// board's cell size, the pieces resting in the tray lie apart, clear of Play and Help, on screen.
TEST_P(TrayTest, RestingPiecesLieApartAndClearOfTheButtons) {
    const TrayCase c = GetParam();
    UseBoards({{c.width, c.height}});
    Progress(c.earned, 0);
    Open();
    // The last piece lands after earned + 1 seconds, so even the latest one has been idle for a
    // while.
    h_.Advance(c.earned + 2.2);  // all have landed
    const auto pieces = Generator().UnplacedDraggablePieces();
    ASSERT_EQ(pieces.size(), static_cast<std::size_t>(c.earned));
    // The locked button is the one measured, because unplaced pieces keep Play locked.
    const ScreenBox play = BoxOf(*board_->playButtonLocked->gameObject().GetComponent<engine::ui::RectTransform>());
    const ScreenBox help = BoxOf(*board_->helpButton->gameObject().GetComponent<engine::ui::RectTransform>());
    // Six samples over 2.4 seconds catch pieces that would touch at only some points of their
    // sway. The boxes are measured anew for each sample.
    for (int sample = 0; sample < 6; ++sample) {  // through the idle sway
        h_.Advance(0.4);
        std::vector<ScreenBox> boxes;
        for (const auto& piece : pieces) boxes.push_back(BoxOf(*piece, Generator().EdgeCodes(piece->PieceIndex())));
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "piece " << i << " at " << sample);
            EXPECT_FALSE(boxes[i].Overlaps(play));
            EXPECT_FALSE(boxes[i].Overlaps(help));
            EXPECT_GE(boxes[i].lo.x, 0.0f);
            EXPECT_LE(boxes[i].hi.x, static_cast<float>(engine::Screen::width));
            // Starting at i + 1 compares each pair once: 3 pairs for three pieces, 15 for six.
            for (std::size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(boxes[i].Overlaps(boxes[j])) << "and " << j;
        }
    }
}

// Covers small and large cells with one to three pieces, and one case of six for the larger
// number.
INSTANTIATE_TEST_SUITE_P(BoardSizes, TrayTest,
                         testing::Values(TrayCase{3, 2, 1}, TrayCase{3, 2, 3}, TrayCase{4, 3, 2}, TrayCase{5, 3, 3},
                                         TrayCase{5, 4, 3}, TrayCase{6, 4, 2}, TrayCase{6, 5, 3}, TrayCase{7, 5, 3},
                                         TrayCase{7, 5, 1}, TrayCase{4, 3, 6}),
                         [](const testing::TestParamInfo<TrayCase>& info) {
                             // Makes names such as 5x4_3. They must differ between cases and hold
                             // only letters, digits and underscores, so the earned count is needed
                             // to tell 7x5_3 from 7x5_1.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_" +
                                    std::to_string(info.param.earned);
                         });

}  // namespace

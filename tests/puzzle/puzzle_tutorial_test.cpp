/*
 * Plays the two puzzle tutorials on a 4 x 2 board and checks when each one steps in. OpenAt stores
 * the level and the earned pieces, then opens the screen with both tutorials attached and keeps
 * pointers to them. The tests advance simulated time and drag pieces to their cells, watching the
 * hints, the dragging finger and the finger on the play button.
 */
#include <gtest/gtest.h>

#include "content/home/HomeTutorials.h"
#include "engine/ui/Button.h"
#include "content/ui/TutorialContent.h"
#include "puzzle/BoardFixture.h"
#include "puzzle/TutorialPlacePieces.h"
#include "puzzle/TutorialPlayButtonFingerSpawner.h"

using puzzle_test::BoardFixture;

namespace {

// The board screen with its two tutorials, at a given saved level with pieces earned.
class PuzzleTutorialTest : public BoardFixture {
protected:
    void OpenAt(int level, int earned) {
        quobble::RegisterTutorialContent();
        UseBoards({{4, 2}});
        quobble::Game::Storage().ProgressStorage.CheatSetLevel(level);
        Progress(earned, 0);
        // Runs while the board is being opened, once board_ exists, so both tutorials are in place
        // before the frame below. Each call replaces the two pointers, which lets one test open
        // several boards in turn.
        Open([this] {
            auto& screen = engine::ui::RectTransform::Create("TutorialScreen");
            quobble::AddPuzzleTutorials(*board_, screen);
            placing_ = screen.gameObject().GetComponentInChildren<quobble::TutorialPlacePieces>();
            playFinger_ = screen.gameObject().GetComponentInChildren<quobble::TutorialPlayButtonFingerSpawner>();
        });
        h_.Frame();  // the tutorial waits one frame for the jigsaw
    }
    int PiecesWithHints() {
        int hints = 0;
        for (auto& piece : Generator().UnplacedDraggablePieces())
            if (piece && !piece->IsPlaced() && piece->HasHelperPiece()) ++hints;
        return hints;
    }
    // Uses the world position, so the check holds whatever parent and scale the piece has.
    static bool AtOrigin(quobble::DraggablePiece& piece) { return glm::length(piece.transform().position()) < 1e-3f; }

    quobble::TutorialPlacePieces* placing_ = nullptr;
    quobble::TutorialPlayButtonFingerSpawner* playFinger_ = nullptr;
};

TEST_F(PuzzleTutorialTest, AfterTheFirstWinThePiecesComeOneAtATimeWithAHintAndTheFinger) {
    OpenAt(1, 3);
    ASSERT_TRUE(placing_->IsRunning());
    // A copy, so pieces[i] keeps naming the same piece after earlier ones have been placed.
    const auto pieces = Generator().UnplacedDraggablePieces();
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(PiecesWithHints(), 1);
    EXPECT_TRUE(pieces[0]->HasHelperPiece());
    EXPECT_FALSE(placing_->Finger()->activeSelf());

    h_.Advance(2.05);  // a second's wait, a second's flight
    EXPECT_TRUE(AtOrigin(*pieces[0]));
    EXPECT_TRUE(placing_->Finger()->activeSelf());
    for (std::size_t i : {1u, 2u})  // the others wait far off
        EXPECT_GT(glm::length(pieces[i]->transform().position()), 900.0f);

    // The first piece's hint and landing were checked above; the later ones get their hint as soon
    // as the piece before them is placed.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        if (i > 0) {
            EXPECT_TRUE(pieces[i]->HasHelperPiece());
            EXPECT_FALSE(placing_->Finger()->activeSelf());
            h_.Advance(1.05);  // it lands at once; the finger follows a second later
            EXPECT_TRUE(AtOrigin(*pieces[i]));
            EXPECT_TRUE(placing_->Finger()->activeSelf());
        }
        // The finger drags from the piece towards its cell.
        h_.Advance(0.5);
        // Local positions, because TargetPosition is given in the space of the pieces' parent.
        // Halfway through a second the finger has to be nearer to the cell than the resting piece
        // is.
        const glm::vec2 finger(placing_->Finger()->transform().localPosition());
        const glm::vec2 piece(pieces[i]->transform().localPosition());
        EXPECT_LT(glm::distance(finger, pieces[i]->TargetPosition()), glm::distance(piece, pieces[i]->TargetPosition()));
        EXPECT_EQ(playFinger_->Finger(), nullptr);
        DragToCell(*pieces[i]);
        ASSERT_TRUE(pieces[i]->IsPlaced());
    }
    h_.Frame();
    EXPECT_FALSE(placing_->IsRunning());
    // Nothing left to place: the finger points at Play, once however often the jigsaw refreshes.
    ASSERT_NE(playFinger_->Finger(), nullptr);
    EXPECT_TRUE(playFinger_->Finger()->transform().IsChildOf(board_->playButton->transform()));
    Generator().UpdatePieces();
    int fingers = 0;
    for (auto* rect : board_->playButton->gameObject().GetComponentsInChildren<engine::ui::RectTransform>(true))
        if (&rect->gameObject() == playFinger_->Finger()) ++fingers;
    EXPECT_EQ(fingers, 1);
}

TEST_F(PuzzleTutorialTest, OtherProgressLeavesThePiecesToTheirOwnFlightAndPlayFingerOnlyForEarlyPlayers) {
    struct Case {
        int level;
        int earned;
        bool playFinger;
    };
    // Level 0 with pieces keeps the normal flight but still gets the play finger; level 2 gets
    // neither tutorial; level 1 with nothing earned has no piece to teach with, so only the play
    // finger shows.
    for (const Case& c : {Case{0, 2, true}, Case{2, 2, false}, Case{1, 0, true}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.earned << " earned");
        // Clears what the case before saved, so its level and pieces don't carry over.
        quobble::Game::Storage().CheatReset();
        OpenAt(c.level, c.earned);
        EXPECT_FALSE(placing_->IsRunning());
        EXPECT_EQ(PiecesWithHints(), 0);
        h_.Advance(c.earned + 2.0);
        for (auto& piece : Generator().UnplacedDraggablePieces()) {
            EXPECT_LT(glm::length(piece->transform().position()), 900.0f);  // landed in the tray
            DragToCell(*piece);
        }
        // With nothing earned the loop above drags nothing, so the refresh is asked for directly.
        Generator().UpdatePieces();
        EXPECT_EQ(playFinger_->Finger() != nullptr, c.playFinger);
    }
}

}  // namespace

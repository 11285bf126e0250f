/*
 * Plays the home screen's board from opening to completion and checks Play, its locked twin, Help,
 * the sounds and the change of board. The saved state is set first with UseBoards and Progress or
 * a level, because Open builds the scene and runs the frame that reads it. Pieces are then dragged
 * with injected pointer events, and the clock is advanced to points just before and after each
 * timed stage.
 */
#include <gtest/gtest.h>

#include "content/home/PieceTemplates.h"
#include "content/home/PlaceSparkle.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "puzzle/BoardFixture.h"

using puzzle_test::BoardFixture;

namespace {

using BoardTest = BoardFixture;

// The true includes inactive objects in the search. One of the two Play buttons is inactive at any
// time here, and its label must still be found.
std::string Label(engine::ui::Button& button) { return button.gameObject().GetComponentInChildren<engine::ui::Text>(true)->text(); }

TEST_F(BoardTest, PlayStaysLockedUntilTheLastEarnedPieceIsPlacedAndUnlocksWithItsSound) {
    struct Case {
        int earned;
        bool helpOffered;
    };
    for (const Case& c : {Case{2, true}, Case{2, false}, Case{0, true}}) {
        SCOPED_TRACE(testing::Message() << c.earned << " earned, help offered " << c.helpOffered);
        // The cases share one test, so progress from the case before has to go before new pieces
        // are earned.
        quobble::Game::Storage().CheatReset();
        UseBoards({{4, 2}});
        Progress(c.earned, 0);
        // Set between building and the first frame, since the board decides in its start-up
        // whether to show Help.
        Open([&] { board_->helpOffered = c.helpOffered; });
        EXPECT_EQ(board_->playButtonLocked->gameObject().activeSelf(), c.earned > 0);
        EXPECT_EQ(board_->playButton->gameObject().activeSelf(), c.earned == 0);
        EXPECT_EQ(board_->helpButton->gameObject().activeSelf(), c.earned > 0 && c.helpOffered);
        EXPECT_FALSE(board_->unlockSound->isPlaying());  // opening the screen is silent

        // The last of n pieces lands n + 1 seconds after opening, so this leaves one second to
        // spare.
        h_.Advance(c.earned + 2.0);  // every piece has landed
        // Taken once, so the count and order stay fixed while the pieces are placed one by one.
        // With nothing earned the list is empty and the loop below does not run.
        const auto pieces = Generator().UnplacedDraggablePieces();
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            DragToCell(*pieces[i]);
            const bool last = i + 1 == pieces.size();
            EXPECT_EQ(board_->playButton->gameObject().activeSelf(), last);
            EXPECT_EQ(board_->playButtonLocked->gameObject().activeSelf(), !last);
            EXPECT_EQ(board_->unlockSound->isPlaying(), last);
            EXPECT_EQ(board_->helpButton->gameObject().activeSelf(), !last && c.helpOffered);
        }
    }
}

TEST_F(BoardTest, PlayShowsTheSavedLevel) {
    UseBoards({{4, 2}});
    quobble::Game::Storage().ProgressStorage.CheatSetLevel(4);
    Open();
    // Both buttons carry the label, whichever of them is showing.
    EXPECT_EQ(Label(*board_->playButton), "Level 4");
    EXPECT_EQ(Label(*board_->playButtonLocked), "Level 4");
}

TEST_F(BoardTest, AFullBoardChangesToTheNextOneAndAsksForARating) {
    UseBoards({{2, 1}, {2, 2}});
    definition_->ArtData.Locations[1].Texture = "boards/green_hills.png";
    definition_->ArtData.Locations[1].BoardTextureOffset = {0.0f, 0.2f};
    // Board 0 has 2 x 1 cells, so one of its two pieces is placed and the drag below fills it.
    Progress(2, 1);
    Open();
    EXPECT_EQ(board_->header->text(), "BOARD 0");
    h_.Advance(3);
    DragToCell(*Generator().UnplacedDraggablePieces()[0]);

    // The saved board number moves on as soon as the piece drops, while the screen keeps showing
    // the old board until the out clip has ended.
    EXPECT_EQ(Boards().CurrentBoard(), 1);
    engine::Animation& change = *board_->changeBoardAnimation;
    // First the full board is shown whole, with its sound and sparkle, Play locked.
    EXPECT_TRUE(board_->celebrationSound->isPlaying());
    for (double shown = 0; shown < board_->celebrationTime - 0.1; shown += 0.25) {
        SCOPED_TRACE(shown);
        EXPECT_FALSE(change.isPlaying());
        EXPECT_TRUE(board_->playButtonLocked->gameObject().activeSelf());
        EXPECT_FALSE(RateOpened());
        EXPECT_EQ(Pieces().size(), 2u) << "the old board's pieces stay";
        if (shown < 1.0) EXPECT_FALSE(engine::FindObjectsOfType<quobble::PlaceSparkle>().empty());
        h_.Advance(0.25);
    }
    // The loop stops at the first multiple of 0.25 s that is at least celebrationTime - 0.1.
    // Another 0.15 s therefore always carries the clock past the end of the celebration and into
    // the out clip.
    h_.Advance(0.15);
    EXPECT_TRUE(change.IsPlaying(quobble::Board::BoardOutClip));
    EXPECT_TRUE(board_->playButtonLocked->gameObject().activeSelf());
    EXPECT_EQ(board_->header->text(), "BOARD 0");

    // The rebuild sits between the two clips: header, size and picture change when the out clip
    // ends, as the in clip starts.
    h_.Advance(change.GetClip(quobble::Board::BoardOutClip)->length());
    EXPECT_TRUE(change.IsPlaying(quobble::Board::BoardInClip));
    EXPECT_EQ(board_->header->text(), "BOARD 1");
    EXPECT_EQ(Generator().BoardWidth(), 2);
    EXPECT_EQ(Generator().BoardHeight(), 2);
    EXPECT_TRUE(board_->playButton->gameObject().activeSelf());  // usable from the rebuild on
    EXPECT_FALSE(RateOpened());
    // The pieces show the same part of the new picture as the background.
    const engine::ui::RawImage& background = *board_->backgroundImage;
    ASSERT_NE(background.texture, nullptr);
    // The rectangle holds the offset first and the size after it: the 0.2 set above, then full
    // width and half the height. The materials below must hold the same values as offset and
    // scale, or the pieces would not match the background.
    EXPECT_EQ(background.uvRect, glm::vec4(0.0f, 0.2f, 1.0f, 0.5f));
    for (const auto& material : quobble::PieceTemplates::PictureMaterials()) {
        EXPECT_EQ(material->mainTexture, background.texture);
        EXPECT_EQ(material->mainTextureOffset, glm::vec2(0.0f, 0.2f));
        EXPECT_EQ(material->mainTextureScale, glm::vec2(1.0f, 0.5f));
    }

    // The rating waits for the in clip to end, so that it does not cover the new board's arrival.
    h_.Advance(change.GetClip(quobble::Board::BoardInClip)->length() + 0.05);
    EXPECT_TRUE(RateOpened());
    EXPECT_TRUE(board_->playButton->gameObject().activeSelf());
    EXPECT_FALSE(board_->playButtonLocked->gameObject().activeSelf());
}

TEST_F(BoardTest, TheLastBoardStaysCompleteWithPlayUsable) {
    UseBoards({{2, 1}});
    Progress(2, 1);
    Open();
    h_.Advance(3);
    DragToCell(*Generator().UnplacedDraggablePieces()[0]);
    EXPECT_TRUE(h_.log().Contains(
        "<color=red>Warning:</color> Tried to change to the next board, but the last board is already reached"));
    // With no next board the number stays at 0 and both pieces stay placed. No clip plays, so the
    // rating that follows a change does not come either.
    EXPECT_EQ(Boards().CurrentBoard(), 0);
    EXPECT_EQ(Boards().PlacedPieces().size(), 2u);
    EXPECT_FALSE(board_->changeBoardAnimation->isPlaying());
    EXPECT_TRUE(board_->playButton->gameObject().activeSelf());
    h_.Advance(2);
    EXPECT_FALSE(RateOpened());
}

TEST_F(BoardTest, HelpStaysUsableUntilTheLastUnplacedPieceHasItsHint) {
    UseBoards({{4, 2}});
    Progress(2, 0);
    Open();
    // Two pieces are unplaced. The first reward gives one of them its hint and leaves Help usable,
    // and the second reward covers the last one and turns it off.
    for (bool usable : {true, false}) {
        board_->OnRewardedFinished();
        EXPECT_EQ(board_->helpButton->interactable, usable);
    }
}

}  // namespace

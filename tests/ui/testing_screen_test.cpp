/*
 * Runs the cheat screen over a table of filled-in fields and checks what each combination does to
 * the stored progress. Every case starts from the same prepared save, presses the button and lets
 * one frame pass for the home scene to be built again. It then compares level, board, pieces,
 * coins and the tutorial flag with the expected values. A restart afterwards shows that the level
 * and the placed pieces were written to storage and not just changed in memory.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "SceneFixture.h"
#include "UiFixtures.h"
#include "common/PreferenceStore.h"
#include "core/Game.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "persistence/Storage.h"
#include "support/GameFixture.h"
#include "support/Harness.h"
#include "ui/Testing_Screen.h"

namespace quobble {
namespace {

class TestingScreenTest : public testing_support::GameFixture {
protected:
    // The starting save has something in each place a reset must empty: level 4, one earned piece
    // not yet placed, 70 coins and the tutorial flag. The boards differ in size, 2 * 2 = 4 cells
    // and 3 * 2 = 6, so a limit taken from the wrong board shows.
    void SetUp() override {
        GameFixture::SetUp();
        UseDefinition({.boards = {{2, 2}, {3, 2}}});
        auto& storage = Game::Storage();
        storage.ProgressStorage.CheatSetLevel(4);
        storage.BoardsStorage.GivePuzzlePieceRewards(1, 2, 2, Game::CurrentBoardData()->piecesorder);
        storage.InventoryStorage.Coins().Earn(70);
        PreferenceStore::Shared().SetInt("MenuTutorial", 1);
    }
    void TearDown() override {
        PreferenceStore::Shared().DeleteAll();
        GameFixture::TearDown();
    }

    // Builds the controls by hand under the pop-up and assigns them to the screen's fields, since
    // no template is used here.
    Testing_Screen& MakeScreen() {
        auto& screen = ui_fixtures::MakePopup<Testing_Screen>("Testing_Screen");
        const auto field = [&screen](const char* name) {
            return &engine::ui::RectTransform::Create(name, &screen.transform()).gameObject().AddComponent<engine::ui::InputField>();
        };
        screen.progressReset =
            &engine::ui::RectTransform::Create("Reset", &screen.transform()).gameObject().AddComponent<engine::ui::Toggle>();
        // Set without raising the toggle's change event, so building the screen triggers nothing.
        screen.progressReset->SetIsOnWithoutNotify(false);
        screen.levelSetField = field("Level");
        screen.boardField = field("Board");
        screen.placedPiecesField = field("Placed");
        screen.unplacedPiecesField = field("Unplaced");
        return screen;
    }

    testing_support::Harness harness;
    // Lives through the whole test, so its build counts add up from case to case.
    ui_fixtures::TwoScenes scenes;
};

TEST_F(TestingScreenTest, ConfirmingAppliesOnlyTheFilledFieldsAndReloadsTheHomeScene) {
    struct Case {
        const char* name;
        bool reset = false;
        const char* level = "";
        const char* board = "";
        const char* placed = "";
        const char* unplaced = "";
        // The defaults describe the starting save, so a row names only what its input changes.
        int wantLevel = 4, wantBoard = 0, wantPlaced = 0, wantUnplaced = 1, wantCoins = 70;
        bool wantWarning = false;
    };
    // Placing 2 pieces gives 3, as the earned one goes down with them. Asking for 9 stops at the
    // board's cells: 4 on the first board, 6 once board 1 is chosen, so the board is applied
    // before the pieces. A reset likewise comes before the level, or level 3 would be wiped. Text
    // that is not a plain non-negative number changes nothing and logs a warning.
    const Case cases[] = {
        {.name = "nothing filled"},
        {.name = "board only", .board = "1", .wantBoard = 1},
        {.name = "level", .level = "12", .wantLevel = 12},
        // The unplaced piece is placed together with the new ones.
        {.name = "placed pieces", .placed = "2", .wantPlaced = 3, .wantUnplaced = 0},
        {.name = "unplaced pieces", .unplaced = "2", .wantUnplaced = 3},
        {.name = "more pieces than cells", .unplaced = "9", .wantUnplaced = 4},
        // The earned piece stays in the lists and takes one of the new board's six cells.
        {.name = "a new board, then pieces of its size", .board = "1", .placed = "9", .wantBoard = 1, .wantPlaced = 6,
         .wantUnplaced = 0},
        {.name = "reset", .reset = true, .wantLevel = 0, .wantUnplaced = 0, .wantCoins = 0},
        {.name = "reset, then a level", .reset = true, .level = "3", .wantLevel = 3, .wantUnplaced = 0, .wantCoins = 0},
        {.name = "no number", .level = "abc", .wantWarning = true},
        {.name = "a negative board", .board = "-1", .wantWarning = true},
        {.name = "digits and more", .placed = "2x", .wantWarning = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework prepares the fixture once per test, not per row, so each row renews it by
        // hand. Tearing down first pairs with the set-up already done, and the framework's own
        // TearDown closes the last one.
        TearDown();
        SetUp();
        Testing_Screen& screen = MakeScreen();
        screen.progressReset->SetIsOnWithoutNotify(c.reset);
        screen.levelSetField->SetText(c.level);
        screen.boardField->SetText(c.board);
        screen.placedPiecesField->SetText(c.placed);
        screen.unplacedPiecesField->SetText(c.unplaced);
        // Remembered because the count carries over from earlier rows; the log is cleared for the
        // same reason.
        const int homeBuilds = scenes.builds[HomeSceneIndex];
        harness.log().Clear();

        screen.OnClick();
        harness.Frame();
        auto& storage = Game::Storage();
        EXPECT_EQ(storage.ProgressStorage.CurrentLevel(), c.wantLevel);
        EXPECT_EQ(storage.BoardsStorage.CurrentBoard(), c.wantBoard);
        EXPECT_EQ(static_cast<int>(storage.BoardsStorage.PlacedPieces().size()), c.wantPlaced);
        EXPECT_EQ(static_cast<int>(storage.BoardsStorage.UnplacedPieces().size()), c.wantUnplaced);
        EXPECT_EQ(storage.InventoryStorage.Coins().Value(), c.wantCoins);
        // Only a reset removes the flag; the other fields leave it in place.
        EXPECT_EQ(PreferenceStore::Shared().HasKey("MenuTutorial"), !c.reset);
        EXPECT_EQ(harness.log().ContainsSubstring("Testing_Screen: "), c.wantWarning);
        // Holds for the rejected inputs too: a bad field does not stop the reload.
        EXPECT_EQ(scenes.builds[HomeSceneIndex], homeBuilds + 1);
        EXPECT_EQ(ui_fixtures::TwoScenes::Active(), HomeSceneIndex);

        Restart();  // what the cheats changed was saved
        EXPECT_EQ(Game::Storage().ProgressStorage.CurrentLevel(), c.wantLevel);
        EXPECT_EQ(static_cast<int>(Game::Storage().BoardsStorage.PlacedPieces().size()), c.wantPlaced);
    }
}

}  // namespace
}  // namespace quobble

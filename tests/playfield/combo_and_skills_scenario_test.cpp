/*
 * Runs the play scene as a whole, with the registered UI, play and combo content, to check that
 * the skill and the combo display work on a real ball. The fixture builds a one-level, two-round
 * definition, copies it into the current game, loads the scene and steps frames until the level
 * reports that it has loaded. The test then drives the scene through the same static events that
 * the game raises, and reads the results from the ball's body and the texts.
 */
#include <gtest/gtest.h>

#include "content/DefinitionAsset.h"
#include "content/play/ComboSkillContent.h"
#include "content/play/PlayContent.h"
#include "content/ui/UiContent.h"
#include "core/CurrentGame.h"
#include "core/GameSystem.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "modes/GameModeBase.h"
#include "playfield/ComboSystem.h"
#include "playfield/Controls.h"
#include "playfield/LevelManager.h"
#include "playfield/SkillSystem.h"
#include "support/GameFixture.h"
#include "support/Harness.h"
#include "ui/LoadingScreen.h"

namespace quobble {
namespace {

// The play scene with its combo display and skill button, playing a two-round Lives level.
class ComboAndSkillsSceneTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The amount is static and outlives a scene, so it is set before the scene is loaded and
        // put back in TearDown for the next test.
        SkillSystem::skillAmount = 1;
        UseDefinition({.levels = 1, .rounds = 2});
        SetDefinitionAsset(definition_);
        RegisterUiContent();
        RegisterPlayContent();
        RegisterComboSkillContent();
        Game::CurrentGame().CurrentLevelIndex = 0;
        Game::CurrentGame().LevelData = definition_->LevelsData.dataArray[0];
        for (int set : Game::CurrentGame().LevelData.objectset)
            Game::CurrentGame().LevelsSetData.push_back(definition_->LevelSetsData.LevelSets[static_cast<size_t>(set)]);
        // The listener goes in before LoadScene, so a level that finishes early is not missed.
        LevelManager::OnLevelFinishedLoading.Add([this] { ready_ = true; });
        harness_.LoadScene(PlaySceneIndex);
        // Gives up after 600 frames of 0.02 s, 12 simulated seconds, so a level that never loads
        // fails the assertion below and does not hang the run.
        for (int i = 0; i < 600 && !ready_; ++i) harness_.Frame();
        ASSERT_TRUE(ready_);
    }
    void TearDown() override {
        SkillSystem::skillAmount = 1;
        GameFixture::TearDown();
    }

    testing_support::Harness harness_{0.02f};
    bool ready_ = false;
};

TEST_F(ComboAndSkillsSceneTest, TheSkillJumpsTheLaunchedBallAndAWonRoundLeavesTheCombo) {
    auto* skills = engine::FindObjectOfType<SkillSystem>();
    auto* combo = engine::FindObjectOfType<ComboSystem>();
    auto* system = engine::FindObjectOfType<GameSystem>();
    ASSERT_TRUE(skills && combo && system && system->PlayerInstance);
    engine::ui::Button* button = skills->skillButton->GetComponent<engine::ui::Button>();
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(combo->comboText->text(), "Combo X1");

    Controls::OnLaunch.Raise({0.0f, 6000.0f});
    harness_.Frames(10);
    engine::Rigidbody2D& body = *system->PlayerInstance;
    ASSERT_TRUE(button->interactable);
    const glm::vec2 before = body.velocity();
    button->Press();
    // Frames are 0.02 s long, so the expected speed below counts a single step of force: 6500 ×
    // 0.02 = 130, divided by the mass.
    harness_.Frame();
    // One step of the jump's force on the ball's mass, and one of gravity.
    const float expected = 6500.0f * 0.02f / body.mass() - 9.81f * body.gravityScale() * 0.02f;
    EXPECT_NEAR(body.velocity().y, expected, 0.05f);
    EXPECT_NEAR(body.velocity().x, before.x, 0.05f);
    EXPECT_EQ(SkillSystem::skillAmount, 0);

    GameModeBase::OnPlayerHitEnd.Raise();
    EXPECT_FALSE(button->interactable);
    // The counter changes with a delay, so the texts are read only after 2.5 seconds.
    harness_.Advance(2.5);
    // A won round leaves the combo display as it was.
    EXPECT_EQ(combo->coinsTextInGame->text(), "0");
    EXPECT_EQ(combo->comboText->text(), "Combo X1");
}

}  // namespace
}  // namespace quobble

/*
 * Plays the first level of the shipped content with the autoplay bot and checks both tutorials
 * along the way. SetUp loads the definition from the assets folder and hands it to the game. The
 * test then drives frames through the harness until the play scene is active, until the hand is
 * visible, and until the bot has finished. The explanation is looked up twice with the same
 * helper, first when it must be open and again when it must be gone.
 */
#include <gtest/gtest.h>

#include "content/DefinitionAsset.h"
#include "content/bot/AutoplayBot.h"
#include "content/play/PlayContent.h"
#include "content/ui/TutorialContent.h"
#include "content/ui/UiContent.h"
#include "core/CurrentGame.h"
#include "core/DefinitionLoader.h"
#include "core/Game.h"
#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "persistence/Storage.h"
#include "support/GameFixture.h"
#include "support/Harness.h"
#include "ui/LoadingScreen.h"
#include "ui/Message_Screen.h"
#include "ui/TutorialLaunchBall.h"

namespace quobble {
namespace {

// The shipped play scene's tutorials: the launch hand and the mode's explanation on the first level.
class PlayTutorialsTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        definition_ = std::make_shared<GameDefinition>();
        const auto problems = LoadGameDefinition(std::filesystem::path(QUOBBLE_ASSETS_DIR) / "data", *definition_);
        // The message is built only when the check fails, so front() is not called on an empty
        // list. A fatal failure here also keeps the test body from running.
        ASSERT_TRUE(problems.empty()) << problems.front();
        SetDefinitionAsset(definition_);
        Game::InitializeDefinition(definition_);
        RegisterUiContent();
        RegisterPlayContent();
        RegisterTutorialContent();
    }

    // The explanation that blocks the field, if one is open.
    static Message_Screen* OpenExplanation() {
        for (Message_Screen* message : engine::FindObjectsOfType<Message_Screen>()) {
            // A message counts as open only while its canvas group blocks raycasts, so one that
            // stays in the scene without blocking is passed over.
            const auto* group = message->GetComponent<engine::ui::CanvasGroup>();
            if (group && group->blocksRaycasts) return message;
        }
        return nullptr;
    }

    testing_support::Harness harness_;
};

TEST_F(PlayTutorialsTest, TheFirstLevelShowsTheHandAtTheBallAndTheLivesExplanationThatTheBotClosesWithItsButton) {
    AutoplayBot bot(1);
    bot.Prepare();
    bot.Install();
    Game::LoadCurrentLevel();
    while (engine::SceneManager::GetActiveScene().buildIndex() != PlaySceneIndex) harness_.Frame();
    harness_.Frames(5);

    const TutorialLaunchBall* launch = engine::FindObjectOfType<TutorialLaunchBall>();
    ASSERT_NE(launch, nullptr);
    ASSERT_TRUE(launch->instance);
    const LevelSetObject* ball = Game::CurrentGame().CurrentLevelSet()->GetFirstObject(LevelSetObjectType::Ball);
    // The comparison is exact: the hand has to stand on the ball's position from the level set,
    // not merely near it.
    EXPECT_EQ(launch->instance->transform().position(), ball->Position);
    EXPECT_TRUE(launch->instance->isPlaying());
    const auto* tip = launch->instance->transform().Find(TutorialTemplates::LaunchHandPath)->gameObject().GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(tip, nullptr);
    // The hand fades in once the set stands, which takes longer the more obstacles it grows.
    const double shown = engine::Time::time + 1.5;
    while (tip->color.a <= 0.5f && engine::Time::time < shown) harness_.Frame();
    EXPECT_GT(tip->color.a, 0.5f);  // faded in on the ball

    Message_Screen* explanation = OpenExplanation();
    ASSERT_NE(explanation, nullptr);
    EXPECT_EQ(explanation->TitleText->text(), "LIVES");

    // The deadline on engine time ends the loop if the bot gets stuck, so the next check fails
    // instead of the test hanging.
    const double until = engine::Time::time + 60.0;
    while (!bot.finished() && engine::Time::time < until) harness_.Frame();
    EXPECT_TRUE(bot.finished());
    EXPECT_EQ(OpenExplanation(), nullptr);
    EXPECT_EQ(Game::Storage().ProgressStorage.CurrentLevel(), 1);
}

}  // namespace
}  // namespace quobble

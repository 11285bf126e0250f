/*
 * Checks how lives, the offer of extra lives and the loss of a level follow each other. SetUp
 * builds a small lives display by hand, starts a story mode on a Lives level and counts warnings
 * and results. The tests then raise the reset, reward and refusal channels and compare the life
 * count with the icons.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/CurrentGame.h"
#include "core/Game.h"
#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "modes/GameModeBase.h"
#include "modes/LivesSystem.h"
#include "modes/StoryMode.h"
#include "playfield/Controls.h"
#include "support/GameFixture.h"
#include "support/Harness.h"
#include "ui/RewardedAd_Screen.h"

namespace quobble {
namespace {

// A Lives level with `limit` 3 and five life icons, each with a lost-life clip; the story mode is
// started as the play scene starts it.
class LivesTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        UseDefinition({.levels = 1, .rounds = 2});
        auto& holder = engine::GameObject::Create("Lives");
        // The holder starts hidden, so the activeSelf check in the first test passes only if
        // starting the level has shown it.
        holder.SetActive(false);
        lives = &engine::GameObject::Create("LivesSystem").AddComponent<LivesSystem>();
        lives->livesHolder = &holder;
        for (int i = 0; i < 5; ++i) {
            auto& icon = engine::GameObject::Create("Life", &holder.transform());
            auto clip = std::make_shared<engine::AnimationClip>("LifeLost");
            clip->AnimateScale("", {{0.0f, glm::vec3(1.0f)}, {0.2f, glm::vec3(0.0f)}});
            auto& animation = icon.AddComponent<engine::Animation>();
            // Without this the clip could play from the start, and Losing could not tell a lost
            // life from a fresh icon.
            animation.playAutomatically = false;
            animation.AddClip(clip);
            lives->lives.emplace_back(&icon);
            icons.push_back(&icon);
        }
        auto& current = Game::CurrentGame();
        current.LevelData = definition_->LevelsData.dataArray[0];
        current.LevelsSetData.assign(current.LevelData.objectset.size(), LevelSet{});
        current.CurrentRound = 0;
        mode = std::make_unique<StoryMode>();
        mode->StartLevel();
        // The listeners go in after StartLevel, because starting a level replaces the
        // OnLevelResult channel and would drop one added earlier.
        GameModeBase::OnWarning.Add([this] { ++warnings; });
        GameModeBase::OnLevelResult.Add([this](bool won) { results.push_back(won); });
    }
    void TearDown() override {
        // The channels outlive the test and their listeners capture this, so they are emptied
        // while the fixture still exists.
        mode->ClearEvents();
        mode.reset();
        GameFixture::TearDown();
    }
    // Icons are lost from the end: going from 3 lives to 2 plays the clip of icon 2, so the new
    // count is also the index of the icon.
    bool Losing(int icon) const { return icons[static_cast<size_t>(icon)]->GetComponent<engine::Animation>()->isPlaying(); }

    testing_support::Harness harness;
    LivesSystem* lives = nullptr;
    std::vector<engine::GameObject*> icons;
    std::unique_ptr<StoryMode> mode;
    int warnings = 0;
    std::vector<bool> results;
};

TEST_F(LivesTest, EveryResetCostsALifeAndTheLastOneOpensTheOffer) {
    EXPECT_TRUE(lives->livesHolder->activeSelf());
    EXPECT_EQ(lives->currentLives, 3);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(icons[static_cast<size_t>(i)]->activeSelf(), i < 3) << i;

    for (const int lost : {2, 1, 0}) {
        Controls::OnReset.Raise();
        EXPECT_EQ(lives->currentLives, lost);
        EXPECT_TRUE(Losing(lost)) << "the icon of the life just lost";
        EXPECT_EQ(warnings, lost == 0 ? 1 : 0);
    }
    EXPECT_TRUE(results.empty()) << "the offer comes first";

    GameModeBase::OnPlayerHitEnd.Raise();
    EXPECT_EQ(lives->currentLives, 0) << "a goal never changes the lives";
}

TEST_F(LivesTest, ARefusedOfferLosesTheLevelOnce) {
    for (int i = 0; i < 3; ++i) Controls::OnReset.Raise();
    // The third reset only opened the offer; the refusal is what turns it into a loss.
    GameModeBase::OnWarningIgnored.Raise();
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(warnings, 1);
}

TEST_F(LivesTest, AfterAGrantTheNextLastLifeLosesAtOnceWithoutASecondOffer) {
    for (int i = 0; i < 3; ++i) Controls::OnReset.Raise();
    // The clips take 0.2 seconds to reach scale 0. They have to finish first, or the scale check
    // below would not show that the reward restores the icons.
    harness.Frames(30);  // the lost-life clips shrink the icons
    RewardedAd_Screen::OnRewardReceived.Raise(4);
    GameModeBase::OnWarningIgnored.Raise();  // the offer closes after its reward
    EXPECT_TRUE(results.empty());
    // The reward is added to 0 lives and may exceed the limit of 3, which is why a fourth icon has
    // to appear. Closing the offer after a reward must not count as a refusal.
    EXPECT_EQ(lives->currentLives, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(icons[static_cast<size_t>(i)]->activeSelf()) << i;
        EXPECT_EQ(icons[static_cast<size_t>(i)]->transform().localScale(), glm::vec3(1.0f)) << i;
    }

    // Four resets use up the four granted lives. The warning count stays at 1, and the loss comes
    // without OnWarningIgnored being raised again.
    for (int i = 0; i < 4; ++i) Controls::OnReset.Raise();
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(results, std::vector<bool>{false});

    // A reset at 0 lives is logged and must not report a second loss.
    Controls::OnReset.Raise();
    EXPECT_TRUE(harness.log().Contains("LivesSystem: Could not LoseLife as there are no lives left"));
    EXPECT_EQ(results.size(), 1u);
}

}  // namespace
}  // namespace quobble

/*
 * Steps a game frame by frame and raises its static event channels to check three HUD pieces: the
 * hint for a ball that has come to rest, the round counter and the Versus round text.
 * RetryHintTest feeds one ball speed per frame and reads whether the hint object is active.
 * RoundDisplayTest sets how many sets the level has and which round is current, then raises the
 * set-up and load channels and lets time pass, because the counter changes with a delay. In both
 * fixtures the game is declared before the harness, so it is built first and destroyed last.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "UiFixtures.h"
#include "core/CurrentGame.h"
#include "core/GameSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody2D.h"
#include "modes/GameModeBase.h"
#include "modes/StoryMode.h"
#include "playfield/Controls.h"
#include "playfield/LevelManager.h"
#include "support/Harness.h"
#include "ui/ProgressTracker.h"
#include "playfield/PlayerController.h"
#include "ui/RetryTextUI.h"
#include "ui/RoundText.h"

namespace quobble {
namespace {

// The hint with a ball whose speed the test sets frame by frame.
class RetryHintTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A bare set-up object stands in for the play scene's: only its ball body is read.
        system = &engine::GameObject::Create("GameSystem").AddComponent<GameSystem>();
        ball = &engine::GameObject::Create("Ball").AddComponent<engine::Rigidbody2D>();
        ball->SetIsKinematic(true);  // keeps the speed the test gives it
        system->PlayerInstance = ball;
        hint = &engine::GameObject::Create("Hint");
        hint->SetActive(false);
        retry = &engine::GameObject::Create("Hud").AddComponent<RetryTextUI>();
        retry->retryText = hint;
        retry->gameSystem = system;
        // One frame passes with everything wired before a test acts. Clearing the log after it
        // means that a later error count covers the test's own frames alone.
        harness.Frame();
        harness.log().Clear();
    }
    // The hint counts resting frames only after this channel has been raised: in the table below,
    // ninety of them without a launch show nothing.
    void Launch() { Controls::OnLaunch.Raise({4000.0f, 2000.0f}); }
    // Sets each speed before its frame, so the hint sees every value exactly once. The velocity is
    // purely vertical, which makes its length equal to the number given.
    void Run(const std::vector<float>& speeds) {
        for (float speed : speeds) {
            ball->SetVelocity({0.0f, speed});
            harness.Frame();
        }
    }
    static std::vector<float> Frames(int count, float speed) { return std::vector<float>(static_cast<size_t>(count), speed); }

    ui_fixtures::FreshGame game{"hud"};
    testing_support::Harness harness;
    GameSystem* system = nullptr;
    engine::Rigidbody2D* ball = nullptr;
    engine::GameObject* hint = nullptr;
    RetryTextUI* retry = nullptr;
};

TEST_F(RetryHintTest, ShowsAfterThirtyRestingFramesInARowSinceTheLaunch) {
    struct Case {
        const char* name;
        bool launched;
        std::vector<std::vector<float>> phases;  // run one after another
        bool shown;
    };
    // A speed of exactly 1 still counts as resting and 1.01 does not. The third case has 29 + 29 =
    // 58 resting frames and shows nothing, so a push clears the count instead of pausing it; the
    // fourth gets its full 30 after the push.
    const std::vector<Case> cases = {
        {"30 frames at exactly 1", true, {Frames(30, 1.0f)}, true},
        {"29 frames", true, {Frames(29, 0.0f)}, false},
        {"29, a push, 29", true, {Frames(29, 0.0f), Frames(1, 1.01f), Frames(29, 0.5f)}, false},
        {"29, a push, 30", true, {Frames(29, 0.0f), Frames(1, 1.01f), Frames(30, 0.5f)}, true},
        {"not launched", false, {Frames(90, 0.0f)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one hint, so each starts by hiding it and dropping the earlier count.
        // The last case also relies on this forgetting the launch of the case before it.
        retry->DisableText();
        if (c.launched) Launch();
        for (const auto& phase : c.phases) Run(phase);
        EXPECT_EQ(hint->activeSelf(), c.shown);
        EXPECT_EQ(retry->isEnabled, c.shown);
    }
}

TEST_F(RetryHintTest, ABallInTheEndingOrHeldByAPauseIsNotStuck) {
    auto& player = ball->gameObject().AddComponent<PlayerController>();
    Launch();
    // Sixty frames are twice what would otherwise bring the hint up, and none of them may count
    // while this flag is set.
    player.hasHitEnd = true;  // being pulled in, slowly
    Run(Frames(60, 0.0f));
    EXPECT_FALSE(hint->activeSelf()) << "absorbed";

    player.hasHitEnd = false;
    Run(Frames(20, 0.0f));
    // The address of this local identifies who holds the pause, so the hold and the release pass
    // the same one.
    int holder = 0;
    GameModeBase::HoldPause(&holder);  // a pop-up freezes the ball
    Run(Frames(60, 0.0f));
    EXPECT_FALSE(hint->activeSelf()) << "paused";
    GameModeBase::ReleasePause(&holder);
    // A pause keeps the count where a push would clear it: 20 + 9 = 29 stays one frame short.
    Run(Frames(9, 0.0f));
    EXPECT_FALSE(hint->activeSelf());
    Run(Frames(1, 0.0f));
    EXPECT_TRUE(hint->activeSelf()) << "the 20 frames before the pause and the 10 after make 30";
}

TEST_F(RetryHintTest, OnlyTheResetAndRoundChannelsHideIt) {
    struct Case {
        const char* name;
        std::function<void()> raise;
    };
    const std::vector<Case> cases = {
        {"player reset", [] { GameModeBase::OnPlayerReset.Raise(); }},
        {"next round", [] { GameModeBase::OnNextRound.Raise(); }},
        {"level completed", [] { GameModeBase::OnLevelCompleted.Raise(); }},
        {"hit the end", [] { GameModeBase::OnPlayerHitEnd.Raise(); }},
        {"controls reset", [] { Controls::OnReset.Raise(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch();
        Run(Frames(30, 0.0f));
        ASSERT_TRUE(hint->activeSelf());
        // Neither another launch nor five fast frames take a visible hint down. Only the channel
        // raised next does, and it also clears the launch flag and the count, so the following
        // case starts from nothing.
        Launch();
        Run(Frames(5, 3.0f));
        EXPECT_TRUE(hint->activeSelf()) << "a new launch leaves the hint up";
        c.raise();
        EXPECT_FALSE(hint->activeSelf());
        EXPECT_FALSE(retry->isBallThrown);
        EXPECT_EQ(retry->framesInLowSpeed, 0);
    }
}

TEST_F(RetryHintTest, AMissingBallIsReportedEachFrame) {
    Launch();
    // The ball is gone at once, before the next frame, so each of the three frames finds none and
    // logs one error.
    engine::DestroyImmediate(ball->gameObject());
    harness.Frames(3);
    EXPECT_EQ(harness.log().Count(engine::LogLevel::Error), 3);
    EXPECT_TRUE(harness.log().Contains("Player is null"));
    EXPECT_FALSE(hint->activeSelf());
}

// The round counter and the Versus round text.
class RoundDisplayTest : public ::testing::Test {
protected:
    // The text starts inactive, so a test that finds it active knows the component under test
    // switched it on.
    engine::ui::Text& MakeText(const std::string& name) {
        engine::ui::Text& text = ui_fixtures::AddText(engine::GameObject::Create("Hud"), name);
        text.gameObject().SetActive(false);
        return text;
    }
    // The number of sets is the counter's total: five entries read as "/5". Their contents stay at
    // the defaults because only the size matters here.
    void Sets(int count) {
        Game::CurrentGame().LevelsSetData.assign(static_cast<size_t>(count), LevelSet{});
        Game::CurrentGame().CurrentRound = 0;
    }

    ui_fixtures::FreshGame game{"rounds"};
    testing_support::Harness harness;
};

TEST_F(RoundDisplayTest, TheCounterShowsTheRoundAboutToBePlayedWithItsSound) {
    Sets(5);
    engine::ui::Text& text = MakeText("Counter");
    auto& tracker = engine::GameObject::Create("Tracker").AddComponent<ProgressTracker>();
    tracker.ProgressText = &text;
    auto& sound = tracker.gameObject().AddComponent<engine::AudioSource>();
    sound.playOnAwake = false;
    sound.clip = engine::AudioClip::Create("Tick", std::vector<float>(48000, 0.1f), 1);
    tracker.SoundSource = &sound;
    harness.Frame();
    EXPECT_EQ(text.text(), "0/5");
    EXPECT_FALSE(text.gameObject().activeSelf());

    StoryMode::OnModeSetup.Raise();
    EXPECT_TRUE(text.gameObject().activeSelf());
    // The step falls between 0.45 s and 0.55 s after the channel is raised. Checking both sides of
    // it shows that text and sound change together.
    harness.Advance(0.45);
    EXPECT_EQ(text.text(), "0/5");
    EXPECT_FALSE(sound.isPlaying());
    harness.Advance(0.1);
    EXPECT_EQ(text.text(), "1/5");
    EXPECT_TRUE(sound.isPlaying());

    // The stored round counts from zero and the text from one, so round 1 of five sets reads
    // "2/5". Here the load channel triggers the step, without another mode set-up.
    Game::CurrentGame().CurrentRound = 1;
    LevelManager::OnLevelStartLoad.Raise();
    harness.Advance(0.55);
    EXPECT_EQ(text.text(), "2/5");
}

TEST_F(RoundDisplayTest, AOneSetLevelShowsNoCounter) {
    Sets(1);
    engine::ui::Text& text = MakeText("Counter");
    // A marker that the counter would overwrite with a figure, so finding it unchanged proves that
    // nothing was written.
    text.SetText("-");
    auto& tracker = engine::GameObject::Create("Tracker").AddComponent<ProgressTracker>();
    tracker.ProgressText = &text;
    harness.Frame();
    StoryMode::OnModeSetup.Raise();
    LevelManager::OnLevelStartLoad.Raise();
    harness.Advance(1.0);
    EXPECT_EQ(text.text(), "-");
    EXPECT_FALSE(text.gameObject().activeSelf());
}

TEST_F(RoundDisplayTest, TheVersusRoundTextCountsFinishedBuildUpsFromOne) {
    engine::ui::Text& text = MakeText("Round");
    auto& round = engine::GameObject::Create("RoundText").AddComponent<RoundText>();
    round.text = &text;
    round.Initialize();
    EXPECT_TRUE(text.gameObject().activeSelf());
    EXPECT_EQ(text.text(), "Round 1");
    std::vector<std::string> seen;
    // Initialize has already written "Round 1", and the first finished load writes it again. The
    // number therefore moves only from the second load on, and three loads end at 3, not 4.
    for (int i = 0; i < 3; ++i) {
        LevelManager::OnLevelFinishedLoading.Raise();
        seen.push_back(text.text());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Round 1", "Round 2", "Round 3"}));
}

}  // namespace
}  // namespace quobble

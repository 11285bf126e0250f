/*
 * Runs a Timer level together with its clock display in game time and samples the text, colour and
 * scale at chosen moments. Begin creates the display before the level starts and remembers the
 * start time; the tests then advance the harness and raise goals, pauses and rewards. Sampling
 * points lie a little after an expected tick, so that frame length does not decide the outcome.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModeFixture.h"
#include "content/ui/ModeHud.h"
#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "modes/TimerClock.h"
#include "modes/TimerMode.h"
#include "persistence/Storage.h"

namespace quobble {
namespace {

const engine::Color Red{1, 0, 0, 1};
const engine::Color Yellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
const engine::Color White{1, 1, 1, 1};

// A Timer level with the clock of the play HUD.
class TimerModeTest : public modes_testing::ModeFixture<TimerMode> {
protected:
    void Begin(int limit, int rounds) {
        RegisterModeContent();
        Make(limit, rounds, GameMode::Timer);
        engine::Instantiate(*engine::Resources::Load(ModeHudTemplates::TimerHud));
        clock_ = engine::FindObjectOfType<TimerClock>();
        ASSERT_NE(clock_, nullptr);
        Start();
        // Targets in RunUntil count from this moment, so the rounding of earlier waits to whole
        // frames does not add up.
        start_ = engine::Time::time;
    }
    // Runs the game until `seconds` after the level started.
    void RunUntil(double seconds) { harness_.Advance(start_ + seconds - engine::Time::time); }
    const engine::ui::Text& Display() const { return *clock_->text.Get(); }
    std::string Shown() const { return Display().text(); }
    float Scale() const { return Display().transform().localScale().x; }

    TimerClock* clock_ = nullptr;
    double start_ = 0;
};

void ExpectColour(const engine::Color& actual, const engine::Color& expected) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6) << "component " << i;
}

TEST_F(TimerModeTest, SecondsAreWrittenWithTheClockPattern) {
    const struct {
        int seconds;
        const char* shown;
    } cases[] = {{5, "0:05"}, {45, "0:45"}, {0, "0:00"}, {125, "1:25"}, {1234, "12:34"}, {-5, "-0:05"}};
    // The pattern splits decimal digits and does not convert to minutes: 125 becomes 1:25, not
    // 2:05, and 1234 becomes 12:34. A minus sign goes in front of the padded number.
    for (const auto& c : cases) EXPECT_EQ(TimerClock::FormatSeconds(c.seconds), c.shown) << c.seconds;
}

TEST_F(TimerModeTest, TheClockGrowsRedderAsTimeRunsOutAndLosesTheLevelAtZero) {
    Begin(12, 3);
    // Before the first tick the limit is shown as a plain number; the clock pattern appears with
    // the tick to 0:11.
    EXPECT_EQ(Shown(), "12");
    EXPECT_TRUE(clock_->Timer->activeSelf());
    const struct {
        int second;
        const char* shown;
        engine::Color colour;
        float scale;
    } ticks[] = {
        {1, "0:11", White, 0.9f}, {2, "0:10", Yellow, 1.0f}, {7, "0:05", Yellow, 1.0f},
        {8, "0:04", Red, 1.0f},   {9, "0:03", Red, 1.05f},   {10, "0:02", Red, 1.1f},
        {11, "0:01", Red, 1.15f}, {12, "0:00", Red, 1.2f},
    };
    // Yellow holds from 10 down to 5 seconds left and red starts at 4. The scale is 1.0 at 4 and
    // then grows by 0.05 a second, reaching 1.2 at 0.
    for (const auto& tick : ticks) {
        SCOPED_TRACE(tick.shown);
        RunUntil(tick.second + 0.05);
        EXPECT_EQ(Shown(), tick.shown);
        ExpectColour(Display().color, tick.colour);
        EXPECT_FLOAT_EQ(Scale(), tick.scale);
        EXPECT_EQ(warnings_, tick.second >= 7 ? 1 : 0);  // the offer comes at five seconds left
        EXPECT_EQ(results_, tick.second == 12 ? std::vector<bool>{false} : std::vector<bool>{});
    }
    // Three more seconds must neither count below zero nor report the loss again.
    RunUntil(15);
    EXPECT_EQ(Shown(), "0:00");
    EXPECT_EQ(results_, std::vector<bool>{false});
    Restart();
    EXPECT_EQ(Game::Storage().ProgressStorage.CurrentLevel(), 0);
}

TEST_F(TimerModeTest, AWonRoundCountsFiveSecondsUpThroughTheColoursAndTicksOnASecondLater) {
    Begin(5, 2);
    RunUntil(2.05);
    ASSERT_EQ(Shown(), "0:03");
    GameModeBase::OnPlayerHitEnd.Raise();
    EXPECT_EQ(nextRounds_, 1);
    EXPECT_TRUE(clock_->Timer->GetComponent<engine::Animation>()->isPlaying());  // the bonus clip
    EXPECT_FALSE(clock_->ticking());

    const double won = engine::Time::time;
    std::vector<std::string> shown;
    std::vector<bool> yellow;
    // Every frame is sampled but only a changed text is stored, so a skipped or repeated number
    // would show in the list. The first entry is the 0:03 from before the count-up.
    while (engine::Time::time < won + 0.8) {
        harness_.Frame();
        if (shown.empty() || shown.back() != Shown()) {
            shown.push_back(Shown());
            // Green is 0 in Red and about 0.92 in Yellow, so 0.5 separates them. The colour turns
            // at 0:05, as it does when counting down.
            yellow.push_back(Display().color.g > 0.5f);
        }
        if (engine::Time::time < won + 0.19) EXPECT_EQ(Shown(), "0:03");
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"0:03", "0:04", "0:05", "0:06", "0:07", "0:08"}));
    EXPECT_EQ(yellow, (std::vector<bool>{false, false, true, true, true, true}));
    EXPECT_FLOAT_EQ(Scale(), 1.0f);

    // The normal tick resumes between 1.6 and 1.8 seconds after the goal, about a second after the
    // count-up has ended.
    harness_.Advance(won + 1.6 - engine::Time::time);
    EXPECT_EQ(Shown(), "0:08");
    harness_.Advance(won + 1.8 - engine::Time::time);
    EXPECT_EQ(Shown(), "0:07");
}

TEST_F(TimerModeTest, ExtraSecondsAreOfferedTwiceALevelAndThePausedClockResumesWithOneTick) {
    Begin(7, 3);
    RunUntil(2.05);
    ASSERT_EQ(Shown(), "0:05");
    EXPECT_EQ(warnings_, 1);

    // The offer pauses the game while it is open, then grants 10 seconds and closes.
    GameModeBase::OnGamePause.Raise(true);
    // The pause lasts longer than several ticks, so an unchanged text shows that the clock really
    // stopped.
    harness_.Advance(3.0);
    EXPECT_EQ(Shown(), "0:05");
    RewardedAd_Screen::OnRewardReceived.Raise(10);
    GameModeBase::OnGamePause.Raise(false);
    const double closed = engine::Time::time;
    harness_.Advance(0.75);
    EXPECT_EQ(Shown(), "0:15");
    // The close and the count-up both start the tick; it stays one.
    harness_.Advance(closed + 1.6 - engine::Time::time);
    EXPECT_EQ(Shown(), "0:15");
    // By now four ticks have taken 15 down to 11. Two ticks running side by side would have taken
    // eight and shown 0:07.
    harness_.Advance(closed + 5.5 - engine::Time::time);
    EXPECT_EQ(Shown(), "0:11");

    harness_.Advance(closed + 11.0 - engine::Time::time);
    ASSERT_EQ(Shown(), "0:05");
    EXPECT_EQ(warnings_, 2);
    RewardedAd_Screen::OnRewardReceived.Raise(5);  // granted without a pause this time
    // The clock counts up from 5 to 10 and runs back down to 5, the mark that brought the first
    // two offers.
    harness_.Advance(5.9);
    ASSERT_EQ(Shown(), "0:05");
    EXPECT_EQ(warnings_, 2);  // no third offer
    EXPECT_TRUE(results_.empty());
}

TEST_F(TimerModeTest, AfterTheTimeOutAGoalNeitherBuildsARoundNorWins) {
    Begin(3, 3);
    RunUntil(3.05);
    ASSERT_EQ(results_, std::vector<bool>{false});

    // The loss is final: the goal must not advance the round, or a lost level could still be won.
    GameModeBase::OnPlayerHitEnd.Raise();  // a ball that was still in flight
    EXPECT_EQ(nextRounds_, 0);
    EXPECT_EQ(Game::CurrentGame().CurrentRound, 0);
    EXPECT_EQ(results_, std::vector<bool>{false});
    Restart();
    EXPECT_EQ(Game::Storage().ProgressStorage.CurrentLevel(), 0);
}

TEST_F(TimerModeTest, AWonLevelPaysOnceAndTheClockThenStandsStill) {
    Begin(4, 1);
    RunUntil(1.05);
    GameModeBase::OnPlayerHitEnd.Raise();
    ASSERT_EQ(results_, std::vector<bool>{true});
    EXPECT_FALSE(clock_->ticking());

    // Closing the settings pop-up over the result does not start it again.
    GameModeBase::OnGamePause.Raise(true);
    GameModeBase::OnGamePause.Raise(false);
    // Three seconds were left at the goal, so a clock that had resumed would have run out by now
    // and added a loss to the results.
    RunUntil(8);
    EXPECT_EQ(Shown(), "0:03");
    EXPECT_EQ(results_, std::vector<bool>{true});
    Restart();
    EXPECT_EQ(Game::Storage().ProgressStorage.CurrentLevel(), 1);
    EXPECT_EQ(Game::Storage().InventoryStorage.Coins().Value(), 50);
}

}  // namespace
}  // namespace quobble

/*
 * Runs a Challenge level on the event channels alone: each letter of a string raises one channel,
 * and the test then compares the mode's progress and round with the counters kept by the fixture.
 * The tables share one pattern: Make, Start, Play, checks, then NextCase, so that several levels
 * fit in one test. Listeners react inside Raise, which is why the checks can follow Play without
 * running frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "ModeFixture.h"
#include "modes/ChallengeMode.h"
#include "persistence/Storage.h"

namespace quobble {
namespace {

class ChallengeModeTest : public modes_testing::ModeFixture<ChallengeMode> {
protected:
    // l: the round's set has loaded, g: a goal, m: a miss (the player resets the ball),
    // r: the offer's reward is granted.
    void Play(const std::string& events) {
        for (const char event : events) {
            switch (event) {
                case 'l': LevelManager::OnLevelFinishedLoading.Raise(); break;
                case 'g': GameModeBase::OnPlayerHitEnd.Raise(); break;
                case 'm': Controls::OnReset.Raise(); break;
                case 'r': RewardedAd_Screen::OnRewardReceived.Raise(1); break;
                // FAIL returns from Play alone, so the calling test still goes on to its checks.
                default: FAIL() << "unknown event " << event;
            }
        }
    }
};

// n must not be negative, because the cast would turn it into a huge length.
std::string Misses(int n) { return std::string(static_cast<size_t>(n), 'm'); }

TEST_F(ChallengeModeTest, GoalsInARowWinTheRoundAndAMissStartsTheRowAgain) {
    const struct {
        int limit;
        int rounds;
        std::string events;
        int progress;
        int round;
        int nextRounds;
        std::vector<bool> results;
    } cases[] = {
        {3, 2, "lgg", 2, 0, 0, {}},
        {3, 2, "lggm", 0, 0, 0, {}},
        {3, 2, "lgmgg", 2, 0, 0, {}},
        {3, 2, "lggmggg", 0, 1, 1, {}},
        {3, 2, "lggglggg", 0, 2, 1, {true}},
        {1, 3, "lglg", 0, 2, 2, {}},
        {1, 1, "lg", 0, 1, 0, {true}},
    };
    // In "lggmggg" with a limit of 3, the miss drops two goals and the next three fill the row:
    // progress is back at 0, the round is 1 and one next round is announced. In "lggglggg" the
    // second full row is the last of two rounds, so it gives a result in place of a second
    // announcement.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.events);
        Make(c.limit, c.rounds, GameMode::Challenge);
        Start();
        Play(c.events);
        EXPECT_EQ(mode_->challengeProgress(), c.progress);
        EXPECT_EQ(Game::CurrentGame().CurrentRound, c.round);
        EXPECT_EQ(nextRounds_, c.nextRounds);
        EXPECT_EQ(results_, c.results);
        NextCase();
    }
}

TEST_F(ChallengeModeTest, EveryGoalShortOfTheRowPutsTheBallBack) {
    Make(3, 1, GameMode::Challenge);
    Start();
    Play("l");
    // Loading the set resets the ball once; the two goals that follow add one reset each, which
    // makes 3.
    EXPECT_EQ(resets_, 1);
    Play("gg");
    EXPECT_EQ(resets_, 3);
    Play("g");  // the row is complete: the level is won, the ball stays
    EXPECT_EQ(resets_, 3);
    EXPECT_EQ(results_, std::vector<bool>{true});
}

TEST_F(ChallengeModeTest, TheLastStarIsOfferedToAStrugglingPlayerTwiceARound) {
    const struct {
        const char* what;
        int limit;
        std::string events;
        int warnings;
        int round;
    } cases[] = {
        // The goals' own resets count: the second goal is checked after l, the misses and one goal.
        {"ten resets are not enough", 3, "l" + Misses(8) + "gg", 0, 0},
        {"eleven resets, one star missing", 3, "l" + Misses(9) + "gg", 1, 0},
        {"two stars missing", 3, "l" + Misses(10) + "g", 0, 0},
        {"the reward is the missing goal", 3, "l" + Misses(10) + "ggr", 1, 1},
        {"no third offer in a round", 3, "l" + Misses(10) + "ggmggmgg", 2, 0},
        {"the next round offers again", 3, "l" + Misses(10) + "ggmggr" + "l" + Misses(10) + "gg", 3, 1},
        {"a row of one needs no offer", 1, "l" + Misses(20) + "glg", 0, 2},
    };
    // With 9 misses the second goal is checked after 1 + 9 + 1 = 11 resets and brings the offer;
    // with 8 it is 10 and does not. In the case with r, two goals and the reward fill the row of
    // 3, so the round moves on to 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Make(c.limit, 3, GameMode::Challenge);
        Start();
        Play(c.events);
        EXPECT_EQ(warnings_, c.warnings);
        EXPECT_EQ(Game::CurrentGame().CurrentRound, c.round);
        NextCase();
    }
}

TEST_F(ChallengeModeTest, AWonLevelPaysAndAdvancesOnce) {
    Make(2, 1, GameMode::Challenge);
    Start();
    Play("lgg");
    Play("g");  // a ball that reaches the ending after the win
    GameModeBase::OnLevelResult.Raise(true);
    // One true comes from the mode and one from the Raise above, so the late goal added none.
    EXPECT_EQ(results_, (std::vector<bool>{true, true}));

    Restart();
    EXPECT_EQ(Game::Storage().ProgressStorage.CurrentLevel(), 1);
    EXPECT_EQ(Game::Storage().InventoryStorage.Coins().Value(), 50);  // the fixture's row 0
}

}  // namespace
}  // namespace quobble

/*
 * Plays Versus matches under a clock moved by hand and checks the countdown, the AI and the two
 * balls. In the first fixture arrivals are raised on static channels, harness_.Advance moves time
 * on, and the outcome is read from results_, nextRounds_ and the HUD's EndTimer. The second
 * fixture loads a play scene, so the balls, the camera and the channel handlers are those the
 * level sets up itself. Order matters in both: game data is filled in before Start or the scene
 * load, and the channels, which outlive a test, are emptied after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModeFixture.h"
#include "content/play/VersusContent.h"
#include "core/GameSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "modes/ControlsAI.h"
#include "modes/EndTimer.h"
#include "modes/MultiplayerPlayer.h"
#include "modes/VersusMode.h"
#include "persistence/Storage.h"
#include "playfield/CameraFollow.h"
#include "playfield/Controls.h"

namespace quobble {
namespace {

// A Versus level with the countdown of its HUD; the balls' arrivals are raised by hand.
class VersusModeTest : public modes_testing::ModeFixture<VersusMode> {
protected:
    void Begin(int limit, int rounds) {
        RegisterVersusContent();
        Make(limit, rounds, GameMode::Versus);
        // The HUD of an earlier case stays, deaf: its channels were emptied with its level.
        timer_ = engine::Instantiate(*engine::Resources::Load(VersusTemplates::VersusHud)).GetComponent<EndTimer>();
        ASSERT_NE(timer_, nullptr);
        Start();
    }
    // The AI's channels are static, so handlers would stay in them after a test. One test adds
    // lambdas that capture its local vectors, and emptying the channels here keeps later cases
    // from calling them.
    void TearDown() override {
        ControlsAI::OnLaunch.RemoveAll();
        ControlsAI::OnReset.RemoveAll();
        ModeFixture::TearDown();
    }
    static void Arrive(bool mine) {
        if (mine)
            GameModeBase::OnPlayerHitEnd.Raise();
        else
            VersusMode::OnOpponentHitEnd.Raise();
    }
    std::string Shown() const { return timer_->timerText->text(); }
    bool CountdownShown() const { return timer_->timerObject->activeSelf(); }

    EndTimer* timer_ = nullptr;
};

// With a limit of 10 the arrival shows 9 at once, and n seconds later 9 - n. The number reaches 0
// nine seconds after the arrival, and the result comes then.
TEST_F(VersusModeTest, TheFirstBallInCountsDownFromTheLimitAndItsOwnerWinsAtZero) {
    Begin(10, 2);
    const double entered = engine::Time::time;
    Arrive(true);
    EXPECT_TRUE(CountdownShown());
    EXPECT_EQ(Shown(), "9");  // at once
    for (int second = 1; second <= 8; ++second) {
        // Each step aims at an absolute time instead of adding one second, so frame rounding does
        // not add up over the loop. The 0.05 puts the check just past the tick: for second 3 it
        // looks at 3.05 s and expects 6.
        harness_.Advance(entered + second + 0.05 - engine::Time::time);
        EXPECT_EQ(Shown(), std::to_string(9 - second));
        EXPECT_TRUE(results_.empty()) << second;
    }
    harness_.Advance(entered + 9.05 - engine::Time::time);
    EXPECT_EQ(Shown(), "0");
    EXPECT_EQ(results_, std::vector<bool>{true});
    EXPECT_FALSE(CountdownShown());
    EXPECT_EQ(Game::Storage().ProgressStorage.CurrentLevel(), 1);  // a won level pays and moves on
}

// The countdown says what it counts: whose ball is in, and what the player has to do about it.
TEST_F(VersusModeTest, TheCountdownShowsTheFirstBallInAndSaysWhatItCountsFor) {
    struct Case {
        bool mine;
        engine::Color ball;
        const char* caption;
    };
    for (const Case& c : {Case{false, MultiplayerPlayer::OtherColor, "BEAT IT BEFORE 0"},
                          Case{true, MultiplayerPlayer::MineColor, "HOLD THE LEAD UNTIL 0"}}) {
        SCOPED_TRACE(c.caption);
        Begin(10, 2);
        Arrive(c.mine);
        ASSERT_TRUE(CountdownShown());
        EXPECT_EQ(timer_->leaderBall->color, c.ball);
        EXPECT_TRUE(timer_->caption->gameObject().activeInHierarchy());
        EXPECT_EQ(timer_->caption->text(), c.caption);
        harness_.Advance(EndTimer::CaptionTime + 0.05);
        EXPECT_FALSE(timer_->caption->gameObject().activeSelf()) << "only while the count starts";
        EXPECT_TRUE(CountdownShown());
        Arrive(!c.mine);  // in time: the next round's count starts with its caption again
        Arrive(false);
        EXPECT_TRUE(timer_->caption->gameObject().activeInHierarchy());
        EXPECT_EQ(timer_->caption->text(), EndTimer::OpponentLeadsCaption);
        NextCase();
    }
}

// A limit of 10 leaves the second ball 9 seconds: 8.5 is in time and leads to the next round,
// while 9.5 comes after the result and must not change it. Who arrived first matters for the
// result only when the other ball is missing or late.
TEST_F(VersusModeTest, TheCountdownDecidesByWhoArrivedFirstAndInTime) {
    const struct {
        const char* name;
        struct Entry {
            double at;
            bool mine;
        };
        std::vector<Entry> entries;
        std::vector<bool> results;
        int nextRounds;
    } cases[] = {
        {"the player first, the AI never", {{0, true}}, {true}, 0},
        {"the AI first, the player never", {{0, false}}, {false}, 0},
        {"the AI first, the player too late", {{0, false}, {9.5, true}}, {false}, 0},
        {"both in time", {{0, true}, {8.5, false}}, {}, 1},
        {"both in time, the AI first", {{0, false}, {1, true}}, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Begin(10, 2);
        const double start = engine::Time::time;
        for (const auto& entry : c.entries) {
            harness_.Advance(start + entry.at - engine::Time::time);
            Arrive(entry.mine);
        }
        // Twenty seconds outlast the 9-second count, so an empty results_ means that the second
        // arrival stopped it, not that it is still running.
        harness_.Advance(20);
        EXPECT_EQ(results_, c.results);
        EXPECT_EQ(nextRounds_, c.nextRounds);
        EXPECT_EQ(Game::CurrentGame().CurrentRound, c.nextRounds);
        NextCase();
    }
}

// The first number is limit - 1 - 2 * round. After two rounds a limit of 10 gives 10 - 1 - 4 = 5,
// a limit of 5 gives 0, and a limit of 4 gives -1, for which no number is expected. From 0 down,
// the arrival itself decides the round.
TEST_F(VersusModeTest, RoundsWrapAroundAndEachOneShortensTheCountdownByTwoSeconds) {
    const struct {
        int limit;
        const char* firstShown;  // after two rounds both balls made in time; nullptr: no number
        double decidedAfter;
    } cases[] = {{10, "5", 5.0}, {5, "0", 0.0}, {4, nullptr, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        Begin(c.limit, 2);
        for (int round = 0; round < 2; ++round) {
            Arrive(round == 0);
            Arrive(round != 0);
        }
        EXPECT_EQ(nextRounds_, 2);
        EXPECT_EQ(Game::CurrentGame().CurrentRound, 0);  // after the last set the first comes again
        // The timer's round counts on while CurrentRound has wrapped to 0. The shortening follows
        // the timer, or the third round would get the full limit again.
        EXPECT_EQ(timer_->round, 2);

        const double entered = engine::Time::time;
        Arrive(false);
        if (c.firstShown) {
            EXPECT_EQ(Shown(), c.firstShown);
        }
        EXPECT_EQ(CountdownShown(), c.decidedAfter > 0);
        // With the limit of 10 this stops at 4.9 s, and the next 0.2 s pass the decision at 5. In
        // the other cases decidedAfter is 0 and the result must already be there.
        harness_.Advance(entered + c.decidedAfter - 0.1 - engine::Time::time);
        EXPECT_EQ(results_.empty(), c.decidedAfter > 0);
        harness_.Advance(0.2);
        EXPECT_EQ(results_, std::vector<bool>{false});
        NextCase();
    }
}

// A throw with no aim error, direction (1, 2) scaled by the force and the start's distance.
TEST_F(VersusModeTest, TheAiThrowsAfterItsWaitResetsAfterTheFlightAndStopsWithTheRound) {
    Make(10, 2, GameMode::Versus);
    auto& sets = Game::CurrentGame().LevelsSetData;
    for (auto& set : sets) {
        // The force is LaunchDirection times BaseForce times the distance from the point
        // LaunchDirection to the start. From (1, 2) to (4, 6) the distance is 5, which gives (500,
        // 1000); from the second set's (4, 3) it is 3, which gives (1200, 900).
        set.LevelSetObjects[0].Position = {4, 6, 0};
        set.AiData = AIDataSet{.LaunchDirection = {1, 2}, .BaseForce = 100, .MaxLaunchDelay = 1.5f};
    }
    // The second round's set is aimed at by its own tuning.
    sets[1].AiData->LaunchDirection = {4, 3};  // d = 3
    engine::GameObject::Create("AI").AddComponent<ControlsAI>();
    Start();

    std::vector<std::pair<double, glm::vec2>> throws;
    std::vector<double> resets;
    ControlsAI::OnLaunch.Add([&](glm::vec2 force) { throws.emplace_back(engine::Time::time, force); });
    ControlsAI::OnReset.Add([&] { resets.push_back(engine::Time::time); });
    const double shown = engine::Time::time;
    LevelManager::OnLevelFinishedLoading.Raise();
    // Four seconds hold a throw at 1.5, its reset at about 2.28 and a second throw at about 3.78.
    // That throw's reset would be due at about 4.57, so it is still pending when the round ends
    // below and must be dropped.
    harness_.Advance(4.0);

    ASSERT_EQ(throws.size(), 2u);
    EXPECT_NEAR(throws[0].first - shown, 1.5, 0.02);
    EXPECT_FLOAT_EQ(throws[0].second.x, 500);
    EXPECT_FLOAT_EQ(throws[0].second.y, 1000);
    ASSERT_EQ(resets.size(), 1u);
    EXPECT_NEAR(resets[0] - throws[0].first, 0.7826, 0.02);
    EXPECT_NEAR(throws[1].first - resets[0], 1.5, 0.02);

    Arrive(true);
    Arrive(false);  // the round is over: nothing more is thrown at this set
    harness_.Advance(5.0);
    EXPECT_EQ(throws.size(), 2u);
    EXPECT_EQ(resets.size(), 1u);

    // Both arrivals moved the game on to the second set, so this load starts a fresh 1.5 s wait
    // with that set's tuning.
    LevelManager::OnLevelFinishedLoading.Raise();
    harness_.Advance(1.55);
    ASSERT_EQ(throws.size(), 3u);
    EXPECT_FLOAT_EQ(throws[2].second.x, 4 * 100 * 3);
    EXPECT_FLOAT_EQ(throws[2].second.y, 3 * 100 * 3);
}

// The play scene's set-up of a Versus level, with the "Player" template and the AI.
class VersusSetupTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        RegisterVersusContent();
        engine::Resources::Register("Test/Ending", [](engine::GameObject&) {});
        engine::SceneManager::Register(0, "Home", [](engine::Scene&) {});
        engine::SceneManager::Register(1, "Play", [this](engine::Scene&) {
            camera_ = &engine::GameObject::Create("Camera").AddComponent<CameraFollow>();
            auto& system = engine::GameObject::Create("GameSystem").AddComponent<GameSystem>();
            system.Cam = camera_;
            system.EndingTemplate = engine::Resources::Load("Test/Ending");
            system_ = &system;
            AddVersusHud();
        });
        UseDefinition({.levels = 1, .rounds = 2, .gamemode = GameMode::Versus});
        // The tuning has to be in the definition's sets before the loop below, because push_back
        // copies them into the current game.
        for (auto& set : definition_->LevelSetsData.LevelSets)
            set.AiData = AIDataSet{.LaunchDirection = {0, 1}, .BaseForce = 500, .MaxLaunchDelay = 1};
        auto& current = Game::CurrentGame();
        current.CurrentLevelIndex = 0;
        current.LevelData = definition_->LevelsData.dataArray[0];
        for (int set : current.LevelData.objectset)
            current.LevelsSetData.push_back(definition_->LevelSetsData.LevelSets[static_cast<size_t>(set)]);
        harness_.LoadScene(1);
        harness_.Frame();
        for (MultiplayerPlayer* ball : engine::FindObjectsOfType<MultiplayerPlayer>())
            (ball->mine ? mine_ : other_) = ball;
    }
    void TearDown() override {
        harness_.LoadScene(0);
        GameFixture::TearDown();
    }
    static engine::Color ColorOf(const MultiplayerPlayer& ball) {
        return ball.transform().GetChild(0)->gameObject().GetComponent<engine::Renderer>()->drawMaterial().color;
    }

    testing_support::Harness harness_;
    CameraFollow* camera_ = nullptr;
    GameSystem* system_ = nullptr;
    MultiplayerPlayer* mine_ = nullptr;
    MultiplayerPlayer* other_ = nullptr;
};

TEST_F(VersusSetupTest, TheOpponentIsACopyOfThePlayersBallAndTheCameraFollowsThePlayers) {
    ASSERT_EQ(engine::FindObjectsOfType<MultiplayerPlayer>().size(), 2u);
    ASSERT_NE(mine_, nullptr);
    ASSERT_NE(other_, nullptr);
    EXPECT_EQ(other_->gameObject().name, mine_->gameObject().name + "(Clone)");
    EXPECT_FALSE(mine_->online);
    EXPECT_FALSE(other_->online);
    EXPECT_EQ(system_->PlayerInstance.Get(), mine_->body());
    EXPECT_EQ(camera_->target.Get(), &mine_->gameObject());
    // Each ball has its own body and its own colour: colouring the copy left the original red.
    EXPECT_NE(other_->body(), mine_->body());
    // A copied ball could still hold the original's body; comparing with GetComponent shows that
    // it uses the one on its own object.
    EXPECT_EQ(other_->body(), other_->GetComponent<engine::Rigidbody2D>());
    EXPECT_EQ(ColorOf(*mine_), MultiplayerPlayer::MineColor);
    EXPECT_EQ(ColorOf(*other_), MultiplayerPlayer::OtherColor);
}

// Each ball listens to its own reset channel. Both wait at the same x and y, with z 0.25 below and
// above the start's, and a throw of one must not push the other.
TEST_F(VersusSetupTest, EachGiveUpResetsOnlyItsOwnBallAndNeverOneInTheEnding) {
    LevelManager::OnLevelFinishedLoading.Raise();
    const glm::vec3 start = Game::CurrentGame().LevelsSetData[0].LevelSetObjects[0].Position;
    EXPECT_EQ(mine_->transform().position(), start - glm::vec3(0, 0, 0.25f));
    EXPECT_EQ(other_->transform().position(), start + glm::vec3(0, 0, 0.25f));
    // A throw from the start passes through the ball still standing there.
    mine_->LaunchPlayer({3000, 0});
    harness_.Advance(0.3);
    EXPECT_GT(mine_->transform().position().x, start.x + 1);
    EXPECT_FLOAT_EQ(other_->transform().position().x, start.x);

    // Launches a ball with no force and puts it at (3, 3), so that a later reset shows both in
    // `ready` and in its height.
    const auto away = [](MultiplayerPlayer* ball) {
        ball->LaunchPlayer({0, 0});
        ball->transform().SetPosition({3, 3, 0});
    };
    const auto atStart = [&](MultiplayerPlayer* ball) { return ball->ready && ball->transform().position().y == start.y; };
    away(mine_);
    away(other_);
    Controls::OnReset.Raise();
    EXPECT_TRUE(atStart(mine_));
    EXPECT_FALSE(atStart(other_));

    away(mine_);
    ControlsAI::OnReset.Raise();
    EXPECT_TRUE(atStart(other_));
    EXPECT_FALSE(atStart(mine_));

    int opponentIn = 0;
    VersusMode::OnOpponentHitEnd.Add([&] { ++opponentIn; });
    away(other_);
    other_->OnHitEnd();
    EXPECT_EQ(opponentIn, 1);
    // A ball in the ending must ignore its own channels: a reset or a throw would take it out
    // again after its arrival has been counted.
    ControlsAI::OnReset.Raise();
    ControlsAI::OnLaunch.Raise({0, 1000});
    EXPECT_TRUE(other_->hasHitEnd);
    EXPECT_FALSE(atStart(other_));
}

// The channels are static, so handlers left in them would outlive the level's objects. Checking
// first that they are filled shows that leaving the level is what empties them.
TEST_F(VersusSetupTest, LeavingTheLevelEmptiesTheOpponentsChannels) {
    LevelManager::OnLevelFinishedLoading.Raise();
    EXPECT_FALSE(ControlsAI::OnLaunch.IsEmpty());
    EXPECT_FALSE(ControlsAI::OnReset.IsEmpty());
    EXPECT_FALSE(VersusMode::OnOpponentHitEnd.IsEmpty());
    EXPECT_FALSE(VersusMode::OnModeSetup.IsEmpty());
    harness_.LoadScene(0);
    EXPECT_TRUE(ControlsAI::OnLaunch.IsEmpty());
    EXPECT_TRUE(ControlsAI::OnReset.IsEmpty());
    EXPECT_TRUE(VersusMode::OnOpponentHitEnd.IsEmpty());
    EXPECT_TRUE(VersusMode::OnModeSetup.IsEmpty());
}

}  // namespace
}  // namespace quobble

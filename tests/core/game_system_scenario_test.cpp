/*
 * Plays levels in a cut-down play scene and checks how GameSystem starts a level, picks its mode
 * and cleans up. Play() copies a level row into the shared current game, loads scene 1 and runs
 * one frame; the tests then raise the static goal channel by hand and read the results the probe
 * heard. Those channels outlive a scene, so a test that plays twice goes through scene 0 in
 * between, which empties them.
 */
#include <gtest/gtest.h>

#include "core/CurrentGame.h"
#include "core/Game.h"
#include "core/GameSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "modes/ChallengeMode.h"
#include "modes/StoryMode.h"
#include "modes/TimerMode.h"
#include "modes/VersusMode.h"
#include "persistence/Storage.h"
#include "playfield/CameraFollow.h"
#include "playfield/LevelManager.h"
#include "services/AdsManager.h"
#include "support/GameFixture.h"
#include "support/Harness.h"
#include "ui/LoadingScreen.h"

namespace quobble {
namespace {

// A component of the play scene that, like the result pop-up, hears the level result from its first frame.
class ResultProbe : public engine::Component {
public:
    // If the set-up cleared the channels after this first frame, the subscription would be lost
    // and results would stay empty.
    void Start() override { GameModeBase::OnLevelResult.Add(this, &ResultProbe::Heard); }
    void Heard(bool won) { results.push_back(won); }
    std::vector<bool> results;
};

// The play scene reduced to what the set-up needs: the probe is made first, so only the start order
// can put the set-up's first frame before it.
class GameSystemTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The templates are registered by name before any scene is built, since the builder of
        // scene 1 loads them by those names.
        engine::Resources::Register("Test/Ball", [](engine::GameObject& o) { o.AddComponent<engine::Rigidbody2D>(); });
        engine::Resources::Register("Test/Ending", [](engine::GameObject&) {});
        engine::Resources::Register("Test/Loading", [](engine::GameObject& o) {
            o.AddComponent<LoadingScreen>();
            o.AddComponent<AdsManager>();
        });
        engine::SceneManager::Register(0, "Home", [](engine::Scene&) {});
        engine::SceneManager::Register(1, "Play", [this](engine::Scene&) {
            probe_ = &engine::GameObject::Create("Probe").AddComponent<ResultProbe>();
            camera_ = &engine::GameObject::Create("Camera").AddComponent<CameraFollow>();
            auto& system = engine::GameObject::Create("GameSystem").AddComponent<GameSystem>();
            // The fields are filled while the scene is being built, ahead of the first frame in
            // which the set-up reads them.
            system.Cam = camera_;
            system.PlayerTemplate = engine::Resources::Load("Test/Ball");
            system.EndingTemplate = engine::Resources::Load("Test/Ending");
            system.LoadingScreenTemplate = engine::Resources::Load("Test/Loading");
            system_ = &system;
        });
    }
    void TearDown() override {
        harness_.LoadScene(0);  // the scene ends: its set-up clears the channels
        GameFixture::TearDown();
    }
    // Chooses the row directly instead of through the saved progress. A definition must be set and
    // the row must exist in it, as the index is not checked here.
    void Play(int row) {
        auto& current = Game::CurrentGame();
        current.CurrentLevelIndex = row;
        current.LevelData = definition_->LevelsData.dataArray[static_cast<size_t>(row)];
        // The sets are appended below, so without this a second Play would keep those of the level
        // before.
        current.LevelsSetData.clear();
        for (int set : current.LevelData.objectset)
            current.LevelsSetData.push_back(definition_->LevelSetsData.LevelSets[static_cast<size_t>(set)]);
        harness_.LoadScene(1);
        // Loading alone is not enough: the first frame runs the Start of the components, and with
        // it the set-up.
        harness_.Frame();
    }

    testing_support::Harness harness_;
    // Each build of scene 1 replaces these three, so they are to be read only while that scene is
    // loaded.
    ResultProbe* probe_ = nullptr;
    CameraFollow* camera_ = nullptr;
    GameSystem* system_ = nullptr;
};

TEST_F(GameSystemTest, TheLevelStartsBeforeOtherFirstFramesSoTheyHearTheResult) {
    UseDefinition({.levels = 2, .rounds = 1});
    Game::CurrentGame().CurrentRound = 4;  // left over from an earlier level
    Play(1);

    EXPECT_EQ(Game::CurrentGame().CurrentRound, 0);
    // The cast also fails on a null mode, so this covers a set-up that made none.
    ASSERT_NE(dynamic_cast<StoryMode*>(system_->gameplay()), nullptr);
    ASSERT_TRUE(system_->PlayerInstance);
    EXPECT_EQ(camera_->target, &system_->PlayerInstance->gameObject());

    int resets = 0;
    GameModeBase::OnPlayerReset.Add([&] { ++resets; });
    // No level loader is in this scene, so the test raises its signal itself; the mode must answer
    // it with exactly one reset.
    LevelManager::OnLevelFinishedLoading.Raise();
    EXPECT_EQ(resets, 1);

    GameModeBase::OnPlayerHitEnd.Raise();
    EXPECT_EQ(probe_->results, std::vector<bool>{true});
    // Winning row 1 gives 1, not 2: a win moves the saved progress on by one and does not set it
    // to the row after the one played.
    EXPECT_EQ(Game::Storage().ProgressStorage.CurrentLevel(), 1);
}

TEST_F(GameSystemTest, EachGamemodeValueGetsItsModeAndTheMissingOnesPlayTheStoryRules) {
    // These lambdas capture nothing, so each converts to the plain function pointer held in the
    // table.
    const auto isStory = [](GameModeBase* mode) { return dynamic_cast<StoryMode*>(mode) != nullptr; };
    const auto isChallenge = [](GameModeBase* mode) { return dynamic_cast<ChallengeMode*>(mode) != nullptr; };
    const auto isTimer = [](GameModeBase* mode) { return dynamic_cast<TimerMode*>(mode) != nullptr; };
    const auto isVersus = [](GameModeBase* mode) { return dynamic_cast<VersusMode*>(mode) != nullptr; };
    const struct {
        int gamemode;
        bool (*modeIs)(GameModeBase*);
        int goalsToWin;          // a one-round level; the fixture's limit is 3; 0: goals never win it
        engine::LogLevel level;  // of the line that says so
        const char* says;        // nullptr: nothing to say
    } cases[] = {
        {0, isStory, 1, engine::LogLevel::Info, nullptr},
        {1, isChallenge, 3, engine::LogLevel::Info, nullptr},
        {2, isVersus, 0, engine::LogLevel::Error, "GameSystem: no versus ball template \"Player\""},
        {3, isTimer, 1, engine::LogLevel::Info, nullptr},
        {7, isStory, 1, engine::LogLevel::Error, "GameSystem: level row 0 has the unknown gamemode 7"},
        {-1, isStory, 1, engine::LogLevel::Error, "GameSystem: level row 0 has the unknown gamemode -1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gamemode);
        // The cast lets the row carry values such as 7 and -1 that belong to no mode.
        UseDefinition({.levels = 1, .rounds = 1, .gamemode = static_cast<GameMode>(c.gamemode)});
        // Cleared after the definition is set, so that the lines counted below come from starting
        // the scene.
        harness_.log().Clear();
        Play(0);
        ASSERT_TRUE(c.modeIs(system_->gameplay()));
        int said = 0;
        for (const auto& line : harness_.log().Lines())
            if (line.text.rfind("GameSystem:", 0) == 0) {
                ++said;
                EXPECT_EQ(line.level, c.level);
                // A row with nothing to say is compared with "-", which no line starting with
                // "GameSystem:" can begin with, so an unexpected line fails here and shows its
                // text.
                EXPECT_EQ(line.text.rfind(c.says ? c.says : "-", 0), 0u) << line.text;
            }
        // The loop above passes when no line was logged at all, so the count is needed to prove
        // that the expected one appeared.
        EXPECT_EQ(said, c.says ? 1 : 0);

        // Raises all goals but the winning one. For Challenge that is two, then no result yet,
        // then the third wins; for a value of 1 the loop does nothing; for 0 the single goal below
        // must leave the results empty.
        for (int goal = 1; goal < c.goalsToWin; ++goal) GameModeBase::OnPlayerHitEnd.Raise();
        EXPECT_TRUE(probe_->results.empty());
        GameModeBase::OnPlayerHitEnd.Raise();
        EXPECT_EQ(probe_->results, c.goalsToWin ? std::vector<bool>{true} : std::vector<bool>{});
        // The scene is left first, which empties the channels; otherwise the mode of this row
        // could still hear the goals of the next.
        harness_.LoadScene(0);
        Restart();
        Game::Storage().CheatReset();
    }
}

TEST_F(GameSystemTest, LeavingTheSceneEmptiesTheChannelsAndTheNextPlaySceneStartsAfresh) {
    UseDefinition({.levels = 3, .rounds = 2});
    Play(0);
    harness_.LoadScene(0);
    // The list needs one pointer type, so OnLevelResult, whose handlers take a bool, is checked
    // apart from it.
    for (auto* channel : {&GameModeBase::OnPlayerReset, &GameModeBase::OnPlayerHitEnd, &GameModeBase::OnNextRound,
                          &GameModeBase::OnLevelCompleted, &GameModeBase::OnClearEvents, &GameModeBase::OnWarning,
                          &GameModeBase::OnWarningIgnored, &StoryMode::OnModeSetup})
        EXPECT_TRUE(channel->IsEmpty());
    EXPECT_TRUE(GameModeBase::OnLevelResult.IsEmpty());
    EXPECT_TRUE(GameModeBase::OnGamePause.IsEmpty());

    // Play again (as a retry): one mode hears the goals, so one goal counts one round.
    Play(0);
    GameModeBase::OnPlayerHitEnd.Raise();
    EXPECT_EQ(Game::CurrentGame().CurrentRound, 1);
    EXPECT_TRUE(probe_->results.empty());
    // The level has two rounds, so the second goal wins it. A mode left over from the first visit
    // would have made the first goal count twice.
    GameModeBase::OnPlayerHitEnd.Raise();
    EXPECT_EQ(probe_->results, std::vector<bool>{true});
    // The first visit was left without a win and must not have moved the progress.
    EXPECT_EQ(Game::Storage().ProgressStorage.CurrentLevel(), 1);
}

TEST_F(GameSystemTest, StartedDirectlyThePlaySceneBringsItsOwnOverlayOnce) {
    UseDefinition();
    // An overlay left by an earlier test would hide whether this scene makes its own.
    ASSERT_FALSE(LoadingScreen::instance);
    Play(0);
    ASSERT_TRUE(LoadingScreen::instance);
    ASSERT_TRUE(AdsManager::instance);
    EXPECT_TRUE(AdsManager::instance->initialized);
    // The loading template puts both components on one object, so they live and go together.
    EXPECT_EQ(&AdsManager::instance->gameObject(), &LoadingScreen::instance->gameObject());

    // Kept as a plain address, only to be compared after the scene change.
    const LoadingScreen* overlay = LoadingScreen::instance.Get();
    harness_.LoadScene(0);
    Play(0);
    EXPECT_EQ(LoadingScreen::instance.Get(), overlay);
    // The same instance pointer does not rule out a second, unused overlay, so the living ones are
    // counted too.
    EXPECT_EQ(engine::FindObjectsOfType<LoadingScreen>().size(), 1u);
}

}  // namespace
}  // namespace quobble

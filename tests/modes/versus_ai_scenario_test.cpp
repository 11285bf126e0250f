/*
 * Checks the computer opponent of Versus levels on the shipped data. One test takes the throw the
 * AI prepares for each set and flies it in the physics solver, to prove that every set can be
 * scored. The other plays a whole level in which the player does nothing, so the AI has to arrive
 * and win by itself. Both use the definition loaded once by Shipped.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

#include "content/DefinitionAsset.h"
#include "content/play/PlayContent.h"
#include "content/play/VersusContent.h"
#include "content/ui/ModeHud.h"
#include "content/ui/UiContent.h"
#include "core/CurrentGame.h"
#include "core/DefinitionLoader.h"
#include "core/Game.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "modes/ControlsAI.h"
#include "modes/MultiplayerPlayer.h"
#include "modes/VersusMode.h"
#include "persistence/Storage.h"
#include "playfield/bot/ShotSolver.h"
#include "support/GameFixture.h"
#include "support/Harness.h"

namespace quobble {
namespace {

const GameDefinition& Shipped() {
    // Loaded on the first call and then shared, so it is handed out as const; tests copy what they
    // change.
    static const GameDefinition definition = [] {
        GameDefinition d;
        LoadGameDefinition(std::filesystem::path(QUOBBLE_ASSETS_DIR) / "data", d);
        return d;
    }();
    return definition;
}

// Every set a shipped Versus level plays gives the AI a throw that scores: its aim without the
// random error, flown in the play field's physics at several moments of its wait (spinning
// obstacles make the moment matter). A set whose tuning misses everywhere is fixed in the content.
TEST(VersusContentTest, TheAiAimOfEveryVersusSetScoresWithinItsWait) {
    // Levels can share sets, so a std::set keeps each index once and no set is flown twice.
    std::set<int> sets;
    for (const auto& row : Shipped().LevelsData.dataArray)
        if (row.gamemode == GameMode::Versus) sets.insert(row.objectset.begin(), row.objectset.end());
    ASSERT_FALSE(sets.empty());

    testing_support::Harness harness;
    RegisterPlayContent();
    for (int index : sets) {
        SCOPED_TRACE("level set " + std::to_string(index));
        LevelSet set = Shipped().LevelSetsData.LevelSets[static_cast<size_t>(index)];
        ASSERT_TRUE(set.AiData);
        const AIDataSet tuning = *set.AiData;
        set.AiData->RandPoint = set.AiData->RandForce = 0;  // the aim itself

        // The throw as the AI prepares it.
        auto& current = Game::CurrentGame();
        // Initialize takes no arguments, so the prepared set has to be in CurrentGame before the
        // AI is created and set up.
        current.LevelsSetData = {set};
        current.CurrentRound = 0;
        auto& ai = engine::GameObject::Create("AI").AddComponent<ControlsAI>();
        ai.Initialize();
        ai.LaunchSetup();
        ai.Stop();
        const glm::vec2 throwForce = ai.direction;

        // The wait varies between this value and MaxLaunchDelay. With a maximum of 2 seconds and a
        // spread of 0.5, the shortest is 1, and the loop tries 1, 1.25, 1.5, 1.75 and 2 seconds.
        const float shortest = tuning.MaxLaunchDelay * (1.0f - tuning.RandLaunchDelay);
        int scored = 0;
        for (int k = 0; k <= 4; ++k) {
            const float delay = shortest + (tuning.MaxLaunchDelay - shortest) * static_cast<float>(k) / 4.0f;
            // The solver takes the wait in whole physics steps, so the cast drops the fraction:
            // 1.25 seconds at a step of 0.02 would give 62.
            scored += ShotSolver::Scores(set, throwForce, static_cast<int>(delay / engine::Time::fixedDeltaTime));
        }
        // One scoring moment out of five is enough, since the AI throws again after a miss.
        EXPECT_GT(scored, 0) << "the throw (" << throwForce.x << ", " << throwForce.y << ") never scores";
    }
}

// A shipped Versus level through the whole play scene, with a player who never throws.
class VersusPlayTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // A copy, because the game takes a shared definition while Shipped stays const.
        definition_ = std::make_shared<GameDefinition>(Shipped());
        SetDefinitionAsset(definition_);
        Game::InitializeDefinition(definition_);
        RegisterUiContent();
        RegisterModeContent();
        RegisterPlayContent();
        RegisterVersusContent();
        // A fixed seed makes the random errors of the AI's aim and delay repeat, so the test does
        // not depend on luck.
        engine::Random::InitState(7);
    }
    void TearDown() override {
        engine::SceneManager::LoadScene(1);  // leaving the level clears its channels
        harness_.Frame();
        GameFixture::TearDown();
    }

    testing_support::Harness harness_;
};

TEST_F(VersusPlayTest, TheAiKeepsThrowingUntilItScoresAndWinsWhenThePlayerNeverArrives) {
    // The search has no upper bound and relies on the shipped data holding at least one Versus
    // row.
    int row = 0;
    while (definition_->LevelsData.dataArray[static_cast<size_t>(row)].gamemode != GameMode::Versus) ++row;
    const int limit = definition_->LevelsData.dataArray[static_cast<size_t>(row)].limit;
    Game::Storage().ProgressStorage.CheatSetLevel(row);
    Game::LoadCurrentLevel();
    // The level must have started before the listeners below are added, since starting it replaces
    // the result channel.
    harness_.Advance(0.5);
    ASSERT_NE(engine::FindObjectOfType<ControlsAI>(), nullptr);
    ASSERT_EQ(engine::FindObjectsOfType<MultiplayerPlayer>().size(), 2u);

    int throws = 0;
    // Negative means not yet: the loop below gives up at 120 seconds of game time, and the check
    // on arrived then reports the number of throws.
    double arrived = -1;
    std::vector<bool> results;
    double decided = -1;
    ControlsAI::OnLaunch.Add([&](glm::vec2) { ++throws; });
    VersusMode::OnOpponentHitEnd.Add([&] { arrived = engine::Time::time; });
    GameModeBase::OnLevelResult.Add([&](bool won) {
        results.push_back(won);
        decided = engine::Time::time;
    });
    while (results.empty() && engine::Time::time < 120) harness_.Frame();

    ASSERT_GE(arrived, 0) << "the AI never scored in " << throws << " throws";
    EXPECT_EQ(results, std::vector<bool>{false});
    // The AI's arrival starts a countdown for the player, and the loss follows limit - 1 seconds
    // later: with a limit of 5 that would be 4 seconds.
    EXPECT_NEAR(decided - arrived, limit - 1, 0.05);
    // A lost level leaves the saved level where it was.
    EXPECT_EQ(Game::Storage().ProgressStorage.CurrentLevel(), row);
}

}  // namespace
}  // namespace quobble

#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/CurrentGame.h"
#include "core/Game.h"
#include "modes/GameModeBase.h"
#include "playfield/Controls.h"
#include "playfield/LevelManager.h"
#include "support/GameFixture.h"
#include "support/Harness.h"
#include "ui/RewardedAd_Screen.h"

namespace modes_testing {

// A level of the fixture definition as the play scene starts it: the row copied into CurrentGame
// with its rounds, the mode made (it subscribes), then, once the test has made the HUD it wants,
// the level started. Records what the mode announces on the shared channels.
template <class Mode>
class ModeFixture : public testing_support::GameFixture {
protected:
    void Make(int limit, int rounds, quobble::GameMode gamemode) {
        using namespace quobble;
        UseDefinition({.levels = 2, .rounds = rounds, .gamemode = gamemode});
        definition_->LevelsData.dataArray[0].limit = limit;
        auto& current = Game::CurrentGame();
        current.CurrentLevelIndex = 0;
        current.LevelData = definition_->LevelsData.dataArray[0];
        current.LevelsSetData.clear();
        for (int set : current.LevelData.objectset)
            current.LevelsSetData.push_back(definition_->LevelSetsData.LevelSets[static_cast<size_t>(set)]);
        current.CurrentRound = 0;
        mode_ = std::make_unique<Mode>();
    }
    void Start() {
        using quobble::GameModeBase;
        mode_->StartLevel();
        GameModeBase::OnPlayerReset.Add([this] { ++resets_; });
        GameModeBase::OnNextRound.Add([this] { ++nextRounds_; });
        GameModeBase::OnWarning.Add([this] { ++warnings_; });
        GameModeBase::OnLevelResult.Add([this](bool won) { results_.push_back(won); });
    }
    void TearDown() override {
        if (mode_) mode_->ClearEvents();
        mode_.reset();
        // Channels whose owners (controls, level manager, offer screen) are not in these tests.
        quobble::Controls::OnReset.RemoveAll();
        quobble::LevelManager::OnLevelFinishedLoading.RemoveAll();
        quobble::RewardedAd_Screen::OnRewardReceived.RemoveAll();
        GameFixture::TearDown();
    }

    // For tables of cases in one test: the next case starts from a fresh hub and data folder.
    void NextCase() {
        TearDown();
        SetUp();
        resets_ = nextRounds_ = warnings_ = 0;
        results_.clear();
    }

    testing_support::Harness harness_;
    std::unique_ptr<Mode> mode_;
    int resets_ = 0;
    int nextRounds_ = 0;
    int warnings_ = 0;
    std::vector<bool> results_;
};

}  // namespace modes_testing

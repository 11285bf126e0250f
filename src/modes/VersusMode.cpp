#include "modes/VersusMode.h"

#include "core/CurrentGame.h"
#include "core/Game.h"
#include "playfield/LevelManager.h"
#include "services/AnalyticsManager.h"

namespace quobble {

VersusMode::VersusMode() { Game::Analytics().SendLevelProgress(LevelState::Start); }

VersusMode::~VersusMode() {
    // The level manager empties its channels when it goes, which may be after the mode.
    LevelManager::OnLevelFinishedLoading.RemoveOwner(this);
    OnOpponentHitEnd.RemoveOwner(this);
    OnModeSetup.RemoveOwner(this);
}

void VersusMode::StartLevel() {
    GameModeBase::StartLevel();
    playersDone = 0;
    OnPlayerHitEnd.Add(this, &VersusMode::PlayerHitEnd);
    OnOpponentHitEnd.Add(this, &VersusMode::OpponentHitEnd);
    OnClearEvents.Add(this, &VersusMode::ClearModeEvents);
    LevelManager::OnLevelFinishedLoading.Add(this, &VersusMode::PlayerReset);
    OnLevelCompleted.Add(this, &VersusMode::StopCounting);
    OnModeSetup.Raise();
}

void VersusMode::PlayerHitEnd() { BallDone(); }
void VersusMode::OpponentHitEnd() { BallDone(); }

void VersusMode::BallDone() {
    if (++playersDone == 2) NextRound();
}

void VersusMode::NextRound() {
    Game::Analytics().SendRoundCompleted();
    playersDone = 0;
    auto& current = Game::CurrentGame();
    current.CurrentRound += 1;
    if (current.CurrentRound >= static_cast<int>(current.LevelsSetData.size())) current.CurrentRound = 0;
    OnNextRound.Raise();
}

void VersusMode::PlayerReset() { OnPlayerReset.Raise(); }

// Once the countdown has decided the level, the ball still in flight may yet reach the ending:
// it must not build the next set under the result screen nor set the AI throwing again.
void VersusMode::StopCounting() {
    OnPlayerHitEnd.Remove(this, &VersusMode::PlayerHitEnd);
    OnOpponentHitEnd.Remove(this, &VersusMode::OpponentHitEnd);
}

void VersusMode::ClearModeEvents() {
    OnOpponentHitEnd.RemoveAll();
    OnModeSetup.RemoveAll();
}

}  // namespace quobble

#include "modes/TimerMode.h"

#include "core/Game.h"
#include "modes/TimerClock.h"
#include "playfield/LevelManager.h"
#include "services/AnalyticsManager.h"

namespace quobble {

TimerMode::TimerMode() {
    OnPlayerHitEnd.Add(this, &TimerMode::NextRound);
    TimerClock::OnTimerEnded.Add(this, &TimerMode::GameFailed);
    LevelManager::OnLevelFinishedLoading.Add(this, &TimerMode::PlayerReset);
    OnClearEvents.Add(this, &TimerMode::ClearModeEvents);
    Game::Analytics().SendLevelProgress(LevelState::Start);
}

TimerMode::~TimerMode() {
    // The level manager empties its channels when it goes, which may be after the mode.
    LevelManager::OnLevelFinishedLoading.RemoveOwner(this);
    TimerClock::OnTimerEnded.RemoveOwner(this);
    OnModeSetup.RemoveOwner(this);
}

void TimerMode::StartLevel() {
    GameModeBase::StartLevel();
    OnModeSetup.Raise();
}

void TimerMode::NextRound() { CompleteRound(); }

void TimerMode::PlayerReset() { OnPlayerReset.Raise(); }

void TimerMode::GameFailed() {
    if (IsLevelDone()) return;  // the last round was won before the clock ran out
    OnLevelResult.Raise(false);
    // A ball still in flight may reach the ending after the time-out: it must neither build the
    // next set, nor add time, nor turn the lost level into a won one.
    OnNextRound.RemoveAll();
    OnPlayerHitEnd.Remove(this, &TimerMode::NextRound);
}

void TimerMode::ClearModeEvents() {
    OnModeSetup.RemoveAll();
    TimerClock::OnTimerEnded.RemoveAll();
}

}  // namespace quobble

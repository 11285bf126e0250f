/*
 * Keeps a level's round progress, its single result and the game-wide pause. CompleteRound moves
 * the round counter and either announces the next round or raises OnLevelResult, which StartLevel
 * has tied to FinishLevel for rewards and progress. The pause is a list of holders, and its first
 * and last holder switch both the registered timers and OnGamePause. Holders and timers are
 * static, so they outlast any single mode.
 */
#include "modes/GameModeBase.h"

#include <algorithm>

#include "core/CurrentGame.h"
#include "core/Game.h"
#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "modes/Rewards.h"
#include "persistence/Storage.h"
#include "services/AnalyticsManager.h"

namespace quobble {

GameModeBase::~GameModeBase() {
    for (auto* channel : {&OnPlayerReset, &OnPlayerHitEnd, &OnNextRound, &OnLevelCompleted, &OnClearEvents,
                          &OnWarning, &OnWarningIgnored})
        channel->RemoveOwner(this);
    OnGamePause.RemoveOwner(this);
    OnLevelResult.RemoveOwner(this);
}

// Holders are only compared by address, so ReleasePause needs the same pointer that was given
// here.
void GameModeBase::HoldPause(const void* holder) {
    if (std::find(_pauseHolders.begin(), _pauseHolders.end(), holder) != _pauseHolders.end()) return;
    _pauseHolders.push_back(holder);
    if (_pauseHolders.size() > 1) return;
    PauseTimers(true);
    OnGamePause.Raise(true);
}

void GameModeBase::ReleasePause(const void* holder) {
    const auto it = std::find(_pauseHolders.begin(), _pauseHolders.end(), holder);
    if (it == _pauseHolders.end()) return;
    _pauseHolders.erase(it);
    if (!_pauseHolders.empty()) return;
    PauseTimers(false);
    OnGamePause.Raise(false);
}

void GameModeBase::PauseTimers(bool paused) {
    auto& list = _timersPausedWithGame;
    // Components destroyed since they signed up leave empty references, which are dropped before
    // the loop calls through them.
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& ref) { return !ref; }), list.end());
    for (const auto& ref : list) ref->PauseTimers(paused);
}

// Signing up twice leaves one entry. A component that comes during a pause is stopped at once,
// since it missed the call that began it.
void GameModeBase::PauseTimersWithGame(engine::Component& component) {
    auto& list = _timersPausedWithGame;
    if (std::none_of(list.begin(), list.end(), [&component](const auto& ref) { return ref.Get() == &component; }))
        list.emplace_back(&component);
    if (IsGamePaused()) component.PauseTimers(true);
}

void GameModeBase::PauseClipsWithGame(const engine::GameObject* object) {
    if (!object) return;
    if (auto* clips = object->GetComponent<engine::Animation>()) PauseTimersWithGame(*clips);
}

void GameModeBase::StartLevel() {
    // Renewing comes before the Add below, or the mode's own FinishLevel listener would go with
    // the old ones.
    OnLevelResult.Renew();
    OnGamePause.Renew();
    _levelFinished = false;
    OnLevelResult.Add(this, &GameModeBase::FinishLevel);
}

bool GameModeBase::IsLevelDone() const {
    const auto& current = Game::CurrentGame();
    return current.CurrentRound >= static_cast<int>(current.LevelsSetData.size());
}

// With three sets, the first two wins take CurrentRound to 1 and 2 and raise OnNextRound; the
// third makes it 3, which IsLevelDone takes as the end, so a won result is raised instead.
void GameModeBase::CompleteRound() {
    Game::Analytics().SendRoundCompleted();
    Game::CurrentGame().CurrentRound += 1;
    if (IsLevelDone()) {
        OnLevelResult.Raise(true);
        return;
    }
    OnNextRound.Raise();
}

void GameModeBase::FinishLevel(bool result) {
    // A level pays and advances the progress once, whatever raises a result after that.
    if (_levelFinished) {
        engine::LogWarning(std::string("FinishLevel: the level already ended, ignoring the result ") +
                           (result ? "won" : "lost"));
        return;
    }
    // Set before anything is raised, so a listener that raises another result from inside ends in
    // the warning above.
    _levelFinished = true;
    OnLevelCompleted.Raise();
    if (result) {
        // The event names the level just won, so it goes before the progress moves on.
        Game::Analytics().SendLevelProgress(LevelState::Completed);
        Game::Rewards().GiveLevelRewards();
        Game::Storage().ProgressStorage.IncrementLevelProgress();
    } else {
        Game::Analytics().SendLevelProgress(LevelState::Failed);
    }
}

void GameModeBase::ClearEvents() {
    // Raised while its listeners are still subscribed, as the loop below empties this channel too.
    OnClearEvents.Raise();
    for (auto* channel : {&OnPlayerReset, &OnPlayerHitEnd, &OnNextRound, &OnLevelCompleted, &OnClearEvents,
                          &OnWarning, &OnWarningIgnored})
        channel->RemoveAll();
    OnLevelResult.RemoveAll();
    OnGamePause.RemoveAll();
}

}  // namespace quobble

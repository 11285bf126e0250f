#include "modes/StoryMode.h"

#include "core/Game.h"
#include "playfield/LevelManager.h"
#include "services/AnalyticsManager.h"

namespace quobble {

StoryMode::StoryMode() {
    OnPlayerHitEnd.Add(this, &StoryMode::NextRound);
    OnClearEvents.Add(this, &StoryMode::ClearModeEvents);
    LevelManager::OnLevelFinishedLoading.Add(this, &StoryMode::PlayerReset);
}

StoryMode::~StoryMode() {
    // The level manager empties its channels when it goes; it may go after the mode.
    LevelManager::OnLevelFinishedLoading.RemoveOwner(this);
    OnModeSetup.RemoveOwner(this);
}

void StoryMode::StartLevel() {
    GameModeBase::StartLevel();
    OnModeSetup.Raise();
    Game::Analytics().SendLevelProgress(LevelState::Start);
}

void StoryMode::NextRound() { CompleteRound(); }

void StoryMode::PlayerReset() { OnPlayerReset.Raise(); }

void StoryMode::ClearModeEvents() { OnModeSetup.RemoveAll(); }

}  // namespace quobble

#include "modes/ChallengeMode.h"

#include "core/CurrentGame.h"
#include "core/Game.h"
#include "ui/RewardedAd_Screen.h"
#include "playfield/Controls.h"
#include "playfield/LevelManager.h"
#include "services/AnalyticsManager.h"

namespace quobble {
namespace {

// A player this stuck on a row is offered its last star.
constexpr int kResetsBeforeOffer = 10;

}  // namespace

ChallengeMode::ChallengeMode() {
    _warningsLimit = 2;
    OnPlayerHitEnd.Add(this, &ChallengeMode::OnHitEnd);
    Controls::OnReset.Add(this, &ChallengeMode::PlayerReset);
    LevelManager::OnLevelFinishedLoading.Add(this, &ChallengeMode::PlayerReset);
    OnClearEvents.Add(this, &ChallengeMode::ClearModeEvents);
}

ChallengeMode::~ChallengeMode() {
    // These channels' owners empty them when they go, which may be after the mode.
    Controls::OnReset.RemoveOwner(this);
    LevelManager::OnLevelFinishedLoading.RemoveOwner(this);
    RewardedAd_Screen::OnRewardReceived.RemoveOwner(this);
    OnModeSetup.RemoveOwner(this);
}

void ChallengeMode::StartLevel() {
    GameModeBase::StartLevel();
    _challengeProgress = 0;
    OnModeSetup.Raise();
    RewardedAd_Screen::OnRewardReceived.Add(this, &ChallengeMode::AddStar);
    Game::Analytics().SendLevelProgress(LevelState::Start);
}

void ChallengeMode::OnHitEnd() {
    hitEnd = true;
    _challengeProgress += 1;
    if (_challengeProgress < Game::CurrentGame().LevelData.limit) {
        CheckForWarning();
        PlayerReset();  // the ball goes back for the next goal of the row
        return;
    }
    NextRound();
}

void ChallengeMode::CheckForWarning() {
    if (_totalResets > kResetsBeforeOffer && _challengeProgress == Game::CurrentGame().LevelData.limit - 1 &&
        _currentWarnings < _warningsLimit) {
        _currentWarnings += 1;
        OnWarning.Raise();
    }
}

void ChallengeMode::PlayerReset() {
    if (!hitEnd) _challengeProgress = 0;
    _totalResets += 1;
    OnPlayerReset.Raise();
    hitEnd = false;
}

void ChallengeMode::NextRound() {
    // The next round starts with a fresh row and fresh offers. Nothing reads the counters once the
    // level is won, so they are cleared before the round is counted.
    _currentWarnings = 0;
    _totalResets = 0;
    _challengeProgress = 0;
    CompleteRound();
}

void ChallengeMode::AddStar(int /*amount*/) { OnPlayerHitEnd.Raise(); }

void ChallengeMode::ClearModeEvents() { OnModeSetup.RemoveAll(); }

}  // namespace quobble

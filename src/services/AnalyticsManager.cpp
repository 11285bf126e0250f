/*
 * Builds colon-separated event names from the game's current state and passes them to the
 * analytics client. The helpers at the top supply the level, round, board and level-set parts,
 * read at the moment of the call, and the sending methods join them and go through Submit. Consent
 * acts on the client apart from that: the constructor and ModifyConsent set its submission switch,
 * initialise it or empty its queue.
 */
#include "services/AnalyticsManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

#include "common/AnalyticsClient.h"
#include "core/CurrentGame.h"
#include "core/Game.h"
#include "persistence/Storage.h"

namespace quobble {

namespace {

// Each of these parts brings its own leading colon, so callers simply append them: level 7 gives
// ":Level_0007".
std::string Level() { return ":Level_" + AnalyticsManager::FormatNumber(Game::Storage().ProgressStorage.CurrentLevel(), 4); }
std::string Round() { return ":Round_" + AnalyticsManager::FormatNumber(Game::CurrentGame().CurrentRound, 2); }
std::string Board() { return ":Board_" + AnalyticsManager::FormatNumber(Game::CurrentBoardIndex(), 3); }

// The level-set id of the round being played. Once the last round is counted the round index runs
// one past the list; the throw still belongs to the last set.
std::string LevelSetId() {
    const auto& sets = Game::CurrentGame().LevelData.objectset;
    // Must come before the clamp, whose upper bound would be -1 for an empty list, below its lower
    // bound. The result here is "-0001".
    if (sets.empty()) return AnalyticsManager::FormatNumber(-1, 4);
    // With three sets and a round index of 3, the clamp gives 2, the last set.
    const int round = std::clamp(Game::CurrentGame().CurrentRound, 0, static_cast<int>(sets.size()) - 1);
    return AnalyticsManager::FormatNumber(sets[static_cast<size_t>(round)], 4);
}

}  // namespace

AnalyticsManager::AnalyticsManager(AnalyticsClient& client) : _client(client) {
    // A stored analytics yes counts only once the pop-up was confirmed.
    const bool allowed = HasConsent() && Game::Storage().PlayerPreferences.IsAnalyticsConsentAccepted();
    // Events kept from a time analytics was allowed must never leave once it is not, not even
    // after a later yes.
    if (!allowed) _client.DeleteQueuedEvents();
    // Until the pop-up is confirmed the client is neither initialised nor has its submission
    // switch set.
    if (!HasConsent()) return;
    _client.SetEnabledEventSubmission(allowed);
    if (allowed) _client.Initialize();
}

bool AnalyticsManager::HasConsent() const { return Game::Storage().PlayerPreferences.IsConsentAccepted(); }

void AnalyticsManager::ModifyConsent(bool analyticsAllowed) {
    _client.SetEnabledEventSubmission(analyticsAllowed);
    if (analyticsAllowed)
        _client.Initialize();
    else
        _client.DeleteQueuedEvents();
}

std::size_t AnalyticsManager::QueuedEventCount() const { return _client.QueuedEventCount(); }

void AnalyticsManager::DeleteQueuedEvents() { _client.DeleteQueuedEvents(); }

std::string AnalyticsManager::FormatNumber(int number, int size) {
    // Widened before abs, because the smallest int has no positive counterpart in int. With size
    // 4, -7 becomes "-0007" and 12345 stays "12345".
    const std::string digits = fmt::format("{:0>{}}", std::to_string(std::abs(static_cast<long long>(number))), size);
    return number < 0 ? "-" + digits : digits;
}

void AnalyticsManager::SendLevelProgress(LevelState state) {
    Submit("Progress" + Level() + ":" + std::string(kLevelStateNames.Name(state)));
}

// For level 3, round 2 the name is "Progress:Level_0003:Round_02:Completed".
void AnalyticsManager::SendRoundCompleted() { Submit("Progress" + Level() + Round() + ":Completed"); }

void AnalyticsManager::SendBallThrowSuccesfull(bool successfull) {
    Submit("LaunchBall:LevelSet_" + LevelSetId() + (successfull ? ":Enter" : ":Reset"));
}

void AnalyticsManager::SendAdsInterstitial(const std::string& reason) { Submit("Ads:Interstitial:" + reason + Level()); }

void AnalyticsManager::SendAdsRewarded(const std::string& reason, bool finished) {
    Submit("Ads:Rewarded:" + reason + (finished ? ":Finished" : ":Started") + Level());
}

void AnalyticsManager::SendWarningWindowOpened(const std::string& reason) {
    Submit("WarningWindow:" + reason + Level() + Round() + ":Open");
}

void AnalyticsManager::HelpButtonUsed() { Submit("PuzzlePieces:HelpButton" + Board()); }

void AnalyticsManager::SendPuzzlePieceEvent(PuzzlePieceIndex puzzlePieceIndex, bool isPlaced) {
    Submit("PuzzlePieces" + Board() + ":" + puzzlePieceIndex.ToString() + (isPlaced ? ":Placed" : ":Given"));
}

void AnalyticsManager::SendCustom(const std::string& eventHierarchyName) { Submit(eventHierarchyName); }

// Tests only that the pop-up was confirmed; the analytics choice itself works through the client's
// submission switch.
void AnalyticsManager::Submit(std::string_view eventName) {
    if (HasConsent()) _client.AddDesignEvent(eventName);
}

}  // namespace quobble

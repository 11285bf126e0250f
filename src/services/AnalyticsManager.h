#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "modes/LevelState.h"
#include "persistence/PuzzlePieceIndex.h"
#include "persistence/StorageAnalytics.h"

namespace quobble {

class AnalyticsClient;

// The game's single gate to analytics. Every event is a design event whose name is built from a
// fixed vocabulary and the player's place in the game (level, round, board); nothing leaves before
// the player confirmed the consent pop-up, and then only when analytics was allowed there.
class AnalyticsManager : public StorageAnalytics {
public:
    // Applies the saved consent choices to the client: with consent confirmed, submission follows
    // the analytics choice and an allowed client is initialised.
    explicit AnalyticsManager(AnalyticsClient& client);

    // The consent pop-up has been confirmed.
    bool HasConsent() const;
    // The consent pop-up was confirmed with this analytics choice; a no deletes the events waiting.
    void ModifyConsent(bool analyticsAllowed) override;
    // Events recorded and not yet taken by the collector, and their deletion.
    std::size_t QueuedEventCount() const;
    void DeleteQueuedEvents();

    void SendLevelProgress(LevelState state);
    void SendRoundCompleted();
    void SendBallThrowSuccesfull(bool successfull);
    void SendAdsInterstitial(const std::string& reason);
    void SendAdsRewarded(const std::string& reason, bool finished);
    void SendWarningWindowOpened(const std::string& reason);
    void HelpButtonUsed();
    void SendPuzzlePieceEvent(PuzzlePieceIndex puzzlePieceIndex, bool isPlaced) override;
    void SendCustom(const std::string& eventHierarchyName);

    // `number` in decimal with at least `size` digits: zero-padded, a longer one in full, a negative
    // one with its minus sign in front of the padding.
    static std::string FormatNumber(int number, int size);

private:
    void Submit(std::string_view eventName);

    AnalyticsClient& _client;
};

}  // namespace quobble

#pragma once
#include <string>
#include <string_view>

#include "modes/LevelState.h"

namespace quobble {

class AnalyticsClient;
class PuzzlePieceIndex;

// The game's single gate to analytics. Every event is a design event whose name is built from a
// fixed vocabulary and the player's place in the game (level, round, board); nothing leaves before
// the player confirmed the consent pop-up, and then only when analytics was allowed there.
class AnalyticsManager {
public:
    // Applies the saved consent choices to the client: with consent confirmed, submission follows
    // the analytics choice and an allowed client is initialised.
    explicit AnalyticsManager(AnalyticsClient& client);

    // The consent pop-up has been confirmed.
    bool HasConsent() const;
    // The consent pop-up was confirmed with this analytics choice.
    void ModifyConsent(bool analyticsAllowed);

    void SendLevelProgress(LevelState state);
    void SendRoundCompleted();
    void SendBallThrowSuccesfull(bool successfull);
    void SendAdsInterstitial(const std::string& reason);
    void SendAdsRewarded(const std::string& reason, bool finished);
    void SendWarningWindowOpened(const std::string& reason);
    void HelpButtonUsed();
    void SendPuzzlePieceEvent(const PuzzlePieceIndex& puzzlePieceIndex, bool isPlaced);
    void SendCustom(const std::string& eventHierarchyName);

    // `number` in decimal with at least `size` digits: zero-padded, a longer one in full, a negative
    // one with its minus sign in front of the padding.
    static std::string FormatNumber(int number, int size);

private:
    void Submit(std::string_view eventName);

    AnalyticsClient& _client;
};

}  // namespace quobble

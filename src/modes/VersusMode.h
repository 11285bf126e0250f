#pragma once
#include "common/EventChannel.h"
#include "modes/GameModeBase.h"

namespace quobble {

// The rules of the Versus levels: the player's ball races the AI's ball to the ending. When both
// are in, the next set follows (the rounds wrap around); the goal countdown (EndTimer) decides
// the level, never the round count.
class VersusMode : public GameModeBase {
public:
    // Raised by StartLevel(); the AI, the countdown and the versus HUD set themselves up on it.
    static inline EventChannel<> OnModeSetup;
    // The opponent's ball entered the ending.
    static inline EventChannel<> OnOpponentHitEnd;

    int playersDone = 0;

    VersusMode();
    ~VersusMode() override;

    void StartLevel() override;
    void NextRound() override;
    void PlayerReset() override;
    void ClearModeEvents();

private:
    void PlayerHitEnd();
    void OpponentHitEnd();
    void BallDone();
    void StopCounting();
};

}  // namespace quobble

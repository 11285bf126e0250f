#pragma once
#include "common/EventChannel.h"
#include "modes/GameModeBase.h"

namespace quobble {

// The rules of the Challenge levels: a round is won by bringing the ball into the ending the level's
// `limit` times in a row, each goal a star; a miss starts the row again. A player who keeps
// failing on the last star of a row is offered it, at most twice a round. The mode never loses a
// level by itself.
class ChallengeMode : public GameModeBase {
public:
    // Raised by StartLevel(); the star row and the between-rounds panel set themselves up on it.
    static inline EventChannel<> OnModeSetup;

    ChallengeMode();
    ~ChallengeMode() override;

    void StartLevel() override;
    void NextRound() override;
    // Sends the ball back. After a goal the row goes on; otherwise (a miss, or a new round) it
    // starts again from nothing.
    void PlayerReset() override;
    void ClearModeEvents();

    int challengeProgress() const { return _challengeProgress; }

private:
    void OnHitEnd();
    void CheckForWarning();
    // The offer's reward: the missing star, as a goal.
    void AddStar(int amount);

    int _challengeProgress = 0;
    bool hitEnd = false;
    int _totalResets = 0;
    int _warningsLimit = 2;
    int _currentWarnings = 0;
};

}  // namespace quobble

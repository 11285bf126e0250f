#pragma once
#include "common/EventChannel.h"
#include "modes/GameModeBase.h"

namespace quobble {

// The rules of the Timer levels: every goal wins a round, as in the story mode, but all rounds are
// played against one clock (TimerClock); the clock running out before the last round is won loses
// the level.
class TimerMode : public GameModeBase {
public:
    // Raised by StartLevel(); the clock sets itself up on it.
    static inline EventChannel<> OnModeSetup;

    TimerMode();
    ~TimerMode() override;

    void StartLevel() override;
    void NextRound() override;
    void PlayerReset() override;
    void ClearModeEvents();

private:
    void GameFailed();
};

}  // namespace quobble

#pragma once
#include "common/EventChannel.h"
#include "modes/GameModeBase.h"

namespace quobble {

// The rules of the Lives levels: every goal wins a round, the last round wins the level. The lives
// themselves are counted by the lives system, which sets up on OnModeSetup.
class StoryMode : public GameModeBase {
public:
    // Raised by StartLevel(); the mode's HUD and rule components do their per-level set-up on it.
    static inline EventChannel<> OnModeSetup;

    StoryMode();
    ~StoryMode() override;

    void StartLevel() override;
    void NextRound() override;
    void PlayerReset() override;
    void ClearModeEvents();
};

}  // namespace quobble

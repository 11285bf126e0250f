#pragma once
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "ui/BasePopup.h"

namespace quobble {

class SoundsController;

// The end-of-level pop-up: "YOU WIN" or "YOU LOSE", then the coins earned in the level counted up
// in half a second.
class ResultScreen : public BasePopup {
public:
    engine::Ref<SoundsController> soundsController;  // unset: the scene's; none: the count-up runs silent

    void ShowResult(bool win);
    void Setup();
    void SetReward();
    void OnClick() override;

    // Subscribes to the level result, which the play scene's set-up renews on its first frame.
    void Start() override;
    int StartOrder() const override { return 10; }

    int startingCoins() const { return _startingCoins; }
    int finalReward() const { return _finalReward; }
    bool result() const { return _result; }

private:
    engine::Routine Process();
    void PlayCoinSound(bool play);

    int _startingCoins = 0;
    int _finalReward = 0;
    bool _result = false;
};

}  // namespace quobble

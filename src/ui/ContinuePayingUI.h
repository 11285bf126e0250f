#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Scrollbar;
class Text;
}  // namespace engine::ui

namespace quobble {

class SoundsController;

// A paid continue: a window with a nine-step countdown in which the player can pay coins from the
// balance to go on. The price grows with every continue of the play scene: 100, 200, 600, 2400...
class ContinuePayingUI : public engine::Component {
public:
    static constexpr const char* WindowOutClip = "BasicWindowOut";

    engine::Ref<SoundsController> soundsController;
    engine::Ref<engine::GameObject> continueWindow;  // its first child carries "BasicWindowOut"
    engine::Ref<engine::ui::Scrollbar> continueSlider;
    engine::Ref<engine::ui::Text> continueCostText;
    engine::Ref<engine::ui::Text> continueTextAndCounter;
    int continueCost = 100;
    int currentContinues = 1;
    int startingCoins = 0;  // the balance read at the last payment

    // Opens the window and starts the countdown.
    void Offer();
    engine::Routine ContinueCountdown();
    // The window's buttons: pay (true) or decline (false). Too few coins refuse the payment and the
    // countdown goes on.
    void OnClick_Pay(bool pay);
    // The continue is given up: the level is lost.
    void OnNotContinue();

private:
    void PlayTick(bool play);
};

}  // namespace quobble

#pragma once
#include <array>

#include "common/EventChannel.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "ui/BasePopup.h"

namespace engine {
class GameObject;
}

namespace quobble {

class Controls;
class CurrentGame;

// The reward amount of an offer.
using RewardReceived = EventChannel<int>;

// The offer of the play scene: it answers every warning of the game mode, pauses the game and
// offers a rewarded video for extra lives, extra seconds or a safe star. A granted reward goes out
// through OnRewardReceived; every close raises OnWarningIgnored, on which the mode decides.
class RewardedAd_Screen : public BasePopup {
public:
    // Renewed at the creation of every offer screen and emptied at its destruction, so the modes
    // subscribe when their level starts.
    static inline RewardReceived OnRewardReceived;

    quobble::CurrentGame* CurrentGame = nullptr;  // taken from the hub in Init()
    // The picture of each offer: 0 lives, 1 star, 2 timer.
    std::array<engine::Ref<engine::GameObject>, 3> DescriptionGraphic;
    engine::Ref<engine::ui::Text> TimerGraphicText;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Init() override;
    // A warning's offer: opens at once, or, while another pop-up holds the game paused or the
    // player is aiming, as soon as neither is the case.
    void OfferWhenFree();
    void Open() override;
    void Close() override;
    // The confirm button: asks for the rewarded video.
    void OnClick() override;

    // Writes the offer of the level's game mode and shows its picture.
    void Setup();
    void ReceiveReward();
    // Lives: rounds left clamped to 2..5; Timer: 5 s per round left clamped to 5..15;
    // Challenge: one star; Versus: nothing.
    int GetRewardAmount() const;

    bool offerWaiting() const { return _offerWaiting; }

private:
    engine::Routine WaitToOffer();
    bool Blocked() const;
    void DropWaitingOffer();

    engine::Ref<Controls> _controls;
    bool _offerWaiting = false;
};

}  // namespace quobble

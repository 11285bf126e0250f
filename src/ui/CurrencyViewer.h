#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Animation;
class AudioSource;
}  // namespace engine
namespace engine::ui {
class Text;
}

namespace quobble {

// A balance on screen that counts up to its newly earned part: the display first shows what the
// player has already seen, and ClaimUnclaimedAmount() counts it up to the whole balance in about
// two seconds, then marks the amount as seen.
class CurrencyViewer : public engine::Component {
public:
    engine::Ref<engine::ui::Text> displayText;
    engine::Ref<engine::Animation> receiveAnimation;  // its default clip plays when a count-up starts
    engine::Ref<engine::AudioSource> recieveSound;    // plays during the count-up

    bool IsPerformingAnimations() const { return _isPerformingAnimations; }

    virtual int CurrentAmount() const = 0;
    virtual int UnclaimedAmount() const = 0;
    virtual void ClaimAmount() = 0;

    // Starts the count-up when something is unseen; otherwise does nothing.
    void ClaimUnclaimedAmount();

    void Start() override;

private:
    void DisplayClaimedAmount();
    void Show(int amount);
    engine::Routine CountUp();

    bool _isPerformingAnimations = false;
};

}  // namespace quobble

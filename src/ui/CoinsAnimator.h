#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
}
namespace engine::ui {
class Text;
class CanvasGroup;
}  // namespace engine::ui

namespace quobble {

// The coin-fly effect: the direct children of this object (one coin each) burst out to a circle
// around it, fly to `target` one after another and count `coinsText` up as they arrive. The object
// carries a CanvasGroup that fades the coins; `coinsZone` (with a CanvasGroup of its own) holds
// the counter and is shown while the effect runs.
class CoinsAnimator : public engine::Component {
public:
    engine::Ref<engine::ui::Text> coinsText;
    int radius = 30;  // of the scatter circle, percent of the screen height
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::GameObject> coinsZone;
    engine::Ref<engine::AudioSource> coinSound;
    bool randomized = false;  // random delays instead of evenly staggered ones

    // Starts the effect for a gain of coinsToGive coins, cutting off an effect that still runs. The
    // counter runs up to the preference store's coin count.
    void DoAnimation(int coinsToGive);

private:
    engine::Routine AnimateOne(int childIndex);
    engine::Routine SoundHandler();
    engine::Routine HideCoins(bool hide);
    void ShowCount(int coins);
    engine::ui::CanvasGroup* OwnGroup() const;
    engine::ui::CanvasGroup* ZoneGroup() const;

    int totalChilds = 0;
    float realRadius = 0;
    int addedChilds = 0;
    int startCoins = 0;
    int endCoins = 0;
};

}  // namespace quobble

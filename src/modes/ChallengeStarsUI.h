#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
struct Template;
}  // namespace engine
namespace engine::ui {
class RectTransform;
}

namespace quobble {

class ChallengeStar;

// The row of star slots of a Challenge level, one per goal of the row (the level's limit): every
// goal lights the next star, a miss or a new set puts them all out, the last first.
class ChallengeStarsUI : public engine::Component {
public:
    const engine::Template* starTemplate = nullptr;  // one slot, with its ChallengeStar
    engine::Ref<engine::ui::RectTransform> starsZone;        // the slots' container, hidden until set-up

    int currentStars = 0;
    int totalStars = 0;

    const std::vector<engine::Ref<ChallengeStar>>& slots() const { return stars; }
    // A won star is still on its way into its slot (the result waits for it), and how long a
    // landed star stays in view after the level is over.
    bool StarInFlight() const;
    static constexpr float LandedShowTime = 0.3f;

    void Awake() override;

private:
    void Initialize();
    void OnPlayerHitEnd();
    engine::Routine ResetChallengesStars();
    // The level is over: the row goes once the last star has been seen landing.
    engine::Routine HideWhenLanded();

    std::vector<engine::Ref<ChallengeStar>> stars;  // left to right
};

}  // namespace quobble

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

    void Awake() override;

private:
    void Initialize();
    void OnPlayerHitEnd();
    engine::Routine ResetChallengesStars();

    std::vector<engine::Ref<ChallengeStar>> stars;  // left to right
};

}  // namespace quobble

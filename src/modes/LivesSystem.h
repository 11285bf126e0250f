#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace quobble {

// The lives of a Lives level, shown as icons. Every reset of the ball costs a life; when the last
// one is gone the player is offered extra lives once per level, and refusing the offer, or losing
// every life again, loses the level.
class LivesSystem : public engine::Component {
public:
    static constexpr int WarningsLimit = 1;

    engine::Ref<engine::GameObject> livesHolder;
    // Icon i stands for the (i+1)-th life; its default clip shows the life being lost.
    std::vector<engine::Ref<engine::GameObject>> lives;
    int currentLives = 0;
    int currentWarnings = 0;

    void Awake() override;
    void OnDestroy() override;

    void Initialize();
    void LoseLife();
    void OnWarningIgnored();
    void AddLives(int amount);
};

}  // namespace quobble

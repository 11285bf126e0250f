#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Rigidbody2D;
}

namespace quobble {

class GameSystem;

// A hint shown once a launched ball has rested (speed 1 or less) for 30 frames in a row without
// reaching the ending; any reset, round change, arrival or the level's end hides it. Frames with
// the game paused or the ball in the ending do not count.
class RetryTextUI : public engine::Component {
public:
    static constexpr int FramesToShow = 30;

    engine::Ref<engine::GameObject> retryText;
    engine::Ref<GameSystem> gameSystem;
    bool isEnabled = false;
    bool isBallThrown = false;
    int framesInLowSpeed = 0;

    void LaunchedBall(glm::vec2 force);
    void EnableText();
    void DisableText();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    static bool InEnding(const engine::Rigidbody2D& ball);
};

}  // namespace quobble

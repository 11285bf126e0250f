#include "content/home/BoardCelebration.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace quobble {

void BoardCelebration::Update() {
    _age += engine::Time::deltaTime;
    // Evenly spread without a random draw, so the game's own draws stay as they were.
    for (; burst && _spawned < bursts && _age >= duration * 0.7f * static_cast<float>(_spawned) / static_cast<float>(bursts);
         ++_spawned) {
        const float i = static_cast<float>(_spawned);
        const float u = std::fmod(i * 0.618034f + 0.31f, 1.0f), v = std::fmod(i * 0.381966f + 0.77f, 1.0f);
        const glm::vec3 at((2.0f * u - 1.0f) * halfSize.x, (2.0f * v - 1.0f) * halfSize.y, 0.0f);
        engine::Instantiate(*burst, &transform()).transform().SetLocalPosition(at);
    }
    if (_age >= duration) engine::Destroy(gameObject());
}

}  // namespace quobble

#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"

namespace quobble {

// The sparkle of a completed board: bursts one after another at points spread over the whole
// jigsaw, then the effect removes itself. World units (reference pixels) from the board's centre.
class BoardCelebration : public engine::Component {
public:
    const engine::Template* burst = nullptr;  // one burst; it removes itself
    glm::vec2 halfSize{420.0f, 330.0f};
    int bursts = 10;
    float duration = 1.3f;

    void Update() override;

private:
    float _age = 0.0f;
    int _spawned = 0;
};

}  // namespace quobble

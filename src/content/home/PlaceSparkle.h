#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
}

namespace quobble {

// The burst where a piece snaps into its cell: a ring of sparks flies out, shrinks and fades, and
// the effect then removes itself. Sizes are world units (reference pixels on the board).
class PlaceSparkle : public engine::Component {
public:
    int count = 12;
    float lifetime = 0.55f;
    float distance = 150.0f;
    float size = 46.0f;
    engine::SpritePtr sprite;
    engine::Color color{1, 1, 1, 1};

    void Awake() override;
    void Update() override;

private:
    std::vector<engine::Ref<engine::SpriteRenderer>> _sparks;
    float _age = 0.0f;
};

}  // namespace quobble

#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include <memory>

namespace engine {
class SpriteRenderer;
struct Sprite;
}  // namespace engine

namespace quobble {

// A burst of sparks thrown up and out from the object, falling and fading; Restart throws a new
// one (the ending restarts its particles on every goal).
class ParticleBurst : public engine::Component {
public:
    int count = 24;
    float lifetime = 0.9f;
    float speed = 6.0f;
    float gravity = 12.0f;
    float size = 0.25f;
    std::shared_ptr<engine::Sprite> sprite;
    std::vector<engine::Color> colors;

    void Restart();

    void Awake() override;
    void Update() override;

private:
    struct Spark {
        engine::Ref<engine::SpriteRenderer> renderer;
        glm::vec3 velocity{0.0f};
        engine::Color color{1.0f};
    };
    std::vector<Spark> _sparks;
    float _age = 0.0f;
};

}  // namespace quobble

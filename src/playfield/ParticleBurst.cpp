/*
 * Creates a fixed set of hidden sparks once in Awake and reuses them for every burst. Restart
 * gives each a new velocity and colour and sets the shared age to 0; Update then moves, shrinks
 * and fades them until the age reaches lifetime and hides them again. A Restart during a burst
 * cuts the old one short.
 */
#include "playfield/ParticleBurst.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace quobble {

void ParticleBurst::Awake() {
    for (int i = 0; i < count; ++i) {
        engine::GameObject& spark = engine::GameObject::Create("Spark", &transform());
        auto& renderer = spark.AddComponent<engine::SpriteRenderer>();
        renderer.sprite = sprite;
        renderer.sortingOrder = 20;
        spark.SetActive(false);
        _sparks.push_back({&renderer});
    }
    // Starts out as expired, so Update does nothing until the first Restart.
    _age = lifetime;
}

void ParticleBurst::Restart() {
    _age = 0.0f;
    for (size_t i = 0; i < _sparks.size(); ++i) {
        Spark& spark = _sparks[i];
        if (!spark.renderer) continue;
        // Mostly upwards, out of the cup.
        const float angle = glm::radians(engine::Random::Range(20.0f, 160.0f));
        // Between half and full speed, 3 to 6 by default, so the sparks spread out instead of
        // forming an arc.
        const float v = speed * engine::Random::Range(0.5f, 1.0f);
        spark.velocity = glm::vec3(std::cos(angle) * v, std::sin(angle) * v, 0.0f);
        spark.color = colors.empty() ? engine::Colors::white : colors[i % colors.size()];
        engine::GameObject& obj = spark.renderer->gameObject();
        obj.SetActive(true);
        obj.transform().SetLocalPosition(glm::vec3(0.0f));
        obj.transform().SetLocalScale(glm::vec3(size));
    }
}

void ParticleBurst::Update() {
    if (_age >= lifetime) return;
    const float dt = engine::Time::deltaTime;
    _age += dt;
    const float left = std::max(0.0f, 1.0f - _age / lifetime);
    for (Spark& spark : _sparks) {
        if (!spark.renderer) continue;
        engine::GameObject& obj = spark.renderer->gameObject();
        // This runs in the one frame that crosses the lifetime; later frames return at the top.
        if (_age >= lifetime) {
            obj.SetActive(false);
            continue;
        }
        spark.velocity.y -= gravity * dt;
        // Moves in world space, so a turned or scaled parent does not bend the flight.
        obj.transform().SetPosition(obj.transform().position() + spark.velocity * dt);
        // Shrinks to 40 percent, not to nothing, while alpha goes to 0. Halfway through, a size of
        // 0.25 has become 0.175.
        obj.transform().SetLocalScale(glm::vec3(size * (0.4f + 0.6f * left)));
        spark.renderer->color = {spark.color.r, spark.color.g, spark.color.b, spark.color.a * left};
    }
}

}  // namespace quobble

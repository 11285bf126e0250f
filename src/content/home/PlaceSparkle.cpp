/*
 * Makes a ring of spark sprites as children once, then moves, shrinks and fades them by age until
 * the whole object is destroyed.
 */
#include "content/home/PlaceSparkle.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace quobble {

void PlaceSparkle::Awake() {
    for (int i = 0; i < count; ++i) {
        engine::GameObject& spark = engine::GameObject::Create("Spark", &transform());
        auto& renderer = spark.AddComponent<engine::SpriteRenderer>();
        renderer.sprite = sprite;
        renderer.color = color;
        renderer.sortingOrder = 2;  // over the pieces
        spark.transform().SetLocalScale(glm::vec3(size));
        _sparks.emplace_back(&renderer);
    }
}

void PlaceSparkle::Update() {
    _age += engine::Time::deltaTime;
    // Checked before the division below, so k stays under 1 and a lifetime of zero ends the effect
    // instead of dividing by zero.
    if (_age >= lifetime) {
        engine::Destroy(gameObject());
        return;
    }
    const float k = _age / lifetime;
    // Halfway through, k is 0.5 and out is 0.75: a spark has covered 112.5 of the default 150
    // units.
    const float out = 1.0f - (1.0f - k) * (1.0f - k);  // fast out, slowing down
    for (std::size_t i = 0; i < _sparks.size(); ++i) {
        engine::SpriteRenderer* renderer = _sparks[i].Get();
        if (!renderer) continue;
        // Twelve sparks stand 30 degrees apart.
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(_sparks.size());
        engine::Transform& t = renderer->transform();
        t.SetLocalPosition({std::cos(angle) * distance * out, std::sin(angle) * distance * out, 0.0f});
        t.SetLocalScale(glm::vec3(size * (1.0f - 0.6f * k)));
        renderer->color = {color.r, color.g, color.b, color.a * (1.0f - k)};
    }
}

}  // namespace quobble

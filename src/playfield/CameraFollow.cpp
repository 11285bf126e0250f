#include "playfield/CameraFollow.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "modes/GameModeBase.h"

namespace quobble {

void CameraFollow::Init(engine::Transform* trg) {
    target = trg ? &trg->gameObject() : nullptr;
    if (!inited) GameModeBase::OnPlayerHitEnd.Add(this, &CameraFollow::ShakeCam);
    inited = true;
}

glm::vec3 CameraFollow::LookPoint(float targetY) {
    return targetY >= TiltHeight ? glm::vec3(0.0f, targetY - 6.0f, 0.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
}

// The camera never moves; it turns about its own position so the view tilts up with a high ball.
void CameraFollow::LateUpdate() {
    if (!inited || !target) return;
    transform().LookAt(LookPoint(target->transform().position().y));
}

void CameraFollow::ShakeCam() {
    if (auto* animation = GetComponent<engine::Animation>()) animation->Play();
}

}  // namespace quobble

#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
}

namespace quobble {

// Keeps the camera in place and tilts it up to keep a high ball in view; shakes on a goal.
class CameraFollow : public engine::Component {
public:
    static constexpr float TiltHeight = 7.0f;

    engine::Ref<engine::GameObject> target;
    bool inited = false;

    // Called by the play-scene set-up with the ball just created; a second call only changes the target.
    void Init(engine::Transform* trg);
    void ShakeCam();

    // The point the camera looks at for a ball at this height.
    static glm::vec3 LookPoint(float targetY);

    void LateUpdate() override;
};

}  // namespace quobble

#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// An axis-aligned box in the object's frame, centred on the offset.
class BoxCollider2D : public Cloneable<BoxCollider2D, Collider2D> {
public:
    glm::vec2 size() const { return size_; }
    void SetSize(glm::vec2 size);

    void AppendShapes(const glm::mat3& toBody, ColliderShapes& out) const override;

private:
    glm::vec2 size_{1.0f, 1.0f};
};

}  // namespace engine

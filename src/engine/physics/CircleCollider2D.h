#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// A circle around the offset. Under a non-uniform scale the radius follows the larger axis.
class CircleCollider2D : public Cloneable<CircleCollider2D, Collider2D> {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

    void AppendShapes(const glm::mat3& toBody, ColliderShapes& out) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine

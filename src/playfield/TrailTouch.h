#pragma once
#include "engine/core/Component.h"

namespace quobble {

// Makes its object follow the finger (or the held mouse button), a little right of and below it.
class TrailTouch : public engine::Component {
public:
    float smooth = 100.0f;  // follow rate
    float speed = 0.5f;     // unused

    void Update() override;
};

}  // namespace quobble

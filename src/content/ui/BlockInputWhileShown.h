#pragma once
#include "engine/core/Component.h"

namespace quobble {

// For an overlay that its clips fade in and out: it catches touches exactly while it can be seen,
// so nothing behind it is pressed during a scene change and nothing is blocked after.
class BlockInputWhileShown : public engine::Component {
public:
    void LateUpdate() override;
};

}  // namespace quobble

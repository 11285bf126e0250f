#pragma once
#include <glm/glm.hpp>

namespace engine {

// Implemented by components that show a colour (sprite and mesh renderers, UI graphics, a canvas
// group for its opacity) so that animation clips can drive it without knowing the renderer.
// An Animation reads the colour first, replaces only the channels its clip animates, and writes
// the result back; a target that has no use for some channels ignores them.
class IColorTarget {
public:
    virtual ~IColorTarget() = default;
    virtual glm::vec4 GetAnimatedColor() const = 0;
    virtual void SetAnimatedColor(const glm::vec4& color) = 0;
};

}  // namespace engine

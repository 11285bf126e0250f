#pragma once
#include <optional>

#include <glm/glm.hpp>

namespace engine {
class Component;
}

namespace engine::ui {

class RectTransform;

// Where a screen point falls along the track a widget's `part` (its handle or fill) moves in:
// the part's parent, or the widget's own rectangle when the part has none. 0 at the track's start
// on `axis` (0: x, 1: y), 1 at its end, unclamped; none when the point cannot be mapped onto the
// track or the track has no length.
std::optional<float> TrackFraction(Component& widget, RectTransform* part, glm::vec2 screen, int axis);

}  // namespace engine::ui

/*
 * Maps a screen point into the track's local coordinates and divides its distance from the low
 * edge by the track's length.
 */
#include "engine/ui/TrackFraction.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

std::optional<float> TrackFraction(Component& widget, RectTransform* part, glm::vec2 screen, int axis) {
    RectTransform* area = widget.GetComponent<RectTransform>();
    // A parent without a RectTransform gives no result; the widget's own rectangle is not tried
    // instead.
    if (part && part->transform().parent()) area = part->transform().parent()->gameObject().GetComponent<RectTransform>();
    if (!area) return std::nullopt;
    Canvas* canvas = widget.gameObject().GetComponentInParent<Canvas>();
    glm::vec2 local;
    if (!area->ScreenPointToLocal(screen, canvas ? canvas->rootCanvas()->eventCamera() : nullptr, local))
        return std::nullopt;
    const Rect r = area->rect();
    if (r.size()[axis] <= 0) return std::nullopt;
    // On a track from -100 to 100, local 50 gives (50 + 100) / 200 = 0.75, and local 150 gives
    // 1.25.
    return (local[axis] - r.min()[axis]) / r.size()[axis];
}

}  // namespace engine::ui

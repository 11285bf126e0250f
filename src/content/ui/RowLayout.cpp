/*
 * Spaces the active children evenly around the centre of their parent, and does so again when
 * their count changes.
 */
#include "content/ui/RowLayout.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace quobble {

void RowLayout::LateUpdate() {
    std::vector<engine::ui::RectTransform*> items;
    for (engine::Transform* child : transform().children())
        if (child->gameObject().activeSelf())
            if (auto* rect = child->gameObject().GetComponent<engine::ui::RectTransform>()) items.push_back(rect);
    // The initial -1 matches no count, so the first frame always lays out.
    if (static_cast<int>(items.size()) == laidOut_) return;
    laidOut_ = static_cast<int>(items.size());
    // Three items 120 apart start at -120 and stand at -120, 0 and 120.
    const float first = -0.5f * spacing * static_cast<float>(laidOut_ - 1);
    for (int i = 0; i < laidOut_; ++i) {
        const float along = first + spacing * static_cast<float>(i);
        items[static_cast<size_t>(i)]->SetAnchoredPosition(vertical ? glm::vec2(0, -along) : glm::vec2(along, 0));
    }
}

}  // namespace quobble

/*
 * On each late update the group's alpha decides its raycast blocking: 0.01 or less lets touches
 * through.
 */
#include "content/ui/BlockInputWhileShown.h"

#include "engine/ui/CanvasGroup.h"

namespace quobble {

void BlockInputWhileShown::LateUpdate() {
    if (auto* group = GetComponent<engine::ui::CanvasGroup>()) group->blocksRaycasts = group->alpha > 0.01f;
}

}  // namespace quobble

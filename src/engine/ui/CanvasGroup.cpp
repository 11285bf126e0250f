#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine::ui {
namespace {

// Calls f for every enabled group from the object up, stopping after one that ignores its parents.
template <class F>
void ForEachGroup(const GameObject& object, F f) {
    // Asked for every button every frame: the components are looked through in place.
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const auto& components = t->gameObject().components();
        for (size_t i = 0; i < components.size(); ++i) {
            const auto* g = components[i]->destroyed() ? nullptr : dynamic_cast<const CanvasGroup*>(components[i].get());
            if (!g || !g->enabled()) continue;
            f(*g);
            if (g->ignoreParentGroups) return;
        }
    }
}

}  // namespace

float CanvasGroup::AlphaOf(const GameObject& object) {
    float alpha = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.alpha; });
    return alpha;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { blocks = blocks && g.blocksRaycasts; });
    return blocks;
}

bool CanvasGroup::Interactable(const GameObject& object) {
    bool interactable = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { interactable = interactable && g.interactable; });
    return interactable;
}

}  // namespace engine::ui

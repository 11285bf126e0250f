#pragma once
#include "engine/animation/IColorTarget.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// Fades and blocks a whole UI subtree: alpha multiplies every graphic under it; with
// blocksRaycasts off the pointer passes through it; with interactable off its widgets ignore
// input. Nested groups multiply unless ignoreParentGroups.
class CanvasGroup : public Cloneable<CanvasGroup>, public IColorTarget {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The effect of every group on the object and its ancestors.
    static float AlphaOf(const GameObject& object);
    static bool BlocksRaycasts(const GameObject& object);
    static bool Interactable(const GameObject& object);

    // Animation drives the opacity only.
    glm::vec4 GetAnimatedColor() const override { return {1, 1, 1, alpha}; }
    void SetAnimatedColor(const glm::vec4& c) override { alpha = c.a; }
};

}  // namespace engine::ui

#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animation;
class AnimationClip;
struct Template;
}  // namespace engine

namespace quobble {

// In the first two levels (level number 0 and 1), a hand at the ball's start shows the launch
// gesture: one clip per round, gone on a launch, back on every reset and every new level set.
class TutorialLaunchBall : public engine::Component {
public:
    static constexpr int LastTutorialLevel = 1;
    static constexpr int ClipsPerLevel = 2;

    const engine::Template* tutorialTemplate = nullptr;
    engine::Ref<engine::GameObject> root;
    // Index round + 2 x level number.
    std::vector<std::shared_ptr<const engine::AnimationClip>> roundAnimation;
    engine::Ref<engine::Animation> instance;

    void Start() override;
    void SetupTutorial();
    void Clear();

private:
    void OnLaunch(glm::vec2) { Clear(); }
};

}  // namespace quobble

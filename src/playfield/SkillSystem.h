#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "playfield/SkillType.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
}

namespace quobble {

class GameSystem;

// The skill button: once per flight, while skills are left, the extra jump stops the ball's fall
// and pushes it up. The player has one skill per run of the app.
class SkillSystem : public engine::Component {
public:
    // Skills left for the rest of the app's run; never saved.
    static inline int skillAmount = 1;

    bool playerUsedSkill = false;
    SkillType currSkill = SkillType::ExtraJump;
    int jumpForce = 6500;
    engine::Ref<engine::GameObject> skillButton;  // with an Image and a Button
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::ui::Text> amountSkillsText;
    std::vector<engine::SpritePtr> skillSprites;  // by skill; entry 0 for the extra jump
    // The play scene's set-up, whose ball is taken when no other was given.
    engine::Ref<GameSystem> gameSystem;

    void UseSkillButton();
    void EnableSystem(bool enable);
    void SetPlayer(engine::GameObject* obj) { player = obj; }
    void Initialize();

    // A round's level set is ready: nothing to do for the extra jump.
    void OnLevelStart();
    // Pressable for the flight; with no skill left a press does nothing.
    void OnBallLaunch();
    // The ball went back to its start or into the ending: no jump until the next launch.
    void OnBallReset();
    void OnLevelEnd();

    void Start() override;
    void OnDestroy() override;
    // After the controls renewed their launch channel and the set-up made the ball.
    int StartOrder() const override { return 10; }

private:
    void SetPressable(bool pressable);
};

}  // namespace quobble

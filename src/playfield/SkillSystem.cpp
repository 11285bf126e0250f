/*
 * Ties the extra jump to the ball's flight: a launch makes the button pressable and clears the
 * used flag, while a reset, a hit on the ending or a completed level locks it again.
 * UseSkillButton spends one skill and changes the ball's motion. The count is static, so it
 * carries over when the component is created anew, and Initialize brings button and text in line
 * with it.
 */
#include "playfield/SkillSystem.h"

#include "core/GameSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "modes/GameModeBase.h"
#include "playfield/Controls.h"
#include "playfield/LevelManager.h"

namespace quobble {

void SkillSystem::Start() {
    // A ball given through SetPlayer before Start is kept.
    if (!player && gameSystem && gameSystem->PlayerInstance) SetPlayer(&gameSystem->PlayerInstance->gameObject());
    Controls::OnLaunch.Add(this, [this](glm::vec2) { OnBallLaunch(); });
    Controls::OnReset.Add(this, &SkillSystem::OnBallReset);
    GameModeBase::OnPlayerReset.Add(this, &SkillSystem::OnBallReset);
    GameModeBase::OnPlayerHitEnd.Add(this, &SkillSystem::OnBallReset);
    GameModeBase::OnLevelCompleted.Add(this, &SkillSystem::OnLevelEnd);
    LevelManager::OnLevelFinishedLoading.Add(this, &SkillSystem::OnLevelStart);
    Initialize();
}

void SkillSystem::OnDestroy() {
    // The launch handler is a lambda with no method to name, so it is removed by its owner. The
    // channels are static and would otherwise keep calling a destroyed component.
    Controls::OnLaunch.RemoveOwner(this);
    Controls::OnReset.RemoveOwner(this);
    GameModeBase::OnPlayerReset.RemoveOwner(this);
    GameModeBase::OnPlayerHitEnd.RemoveOwner(this);
    GameModeBase::OnLevelCompleted.RemoveOwner(this);
    LevelManager::OnLevelFinishedLoading.RemoveOwner(this);
}

void SkillSystem::EnableSystem(bool enable) {
    if (skillButton) skillButton->SetActive(enable);
    // Runs after the switch, so with no skill left the button is hidden again even when enable is
    // true.
    Initialize();
}

void SkillSystem::Initialize() {
    currSkill = SkillType::ExtraJump;
    if (skillAmount > 0) {
        if (auto* image = skillButton ? skillButton->GetComponent<engine::ui::Image>() : nullptr;
            image && !skillSprites.empty())
            image->sprite = skillSprites[0];
        // Locked until a launch, since there is no flight to jump in yet.
        SetPressable(false);
    } else if (skillButton) {
        skillButton->SetActive(false);
    }
    if (amountSkillsText) amountSkillsText->SetText(std::to_string(skillAmount));
}

void SkillSystem::UseSkillButton() {
    if (playerUsedSkill || skillAmount < 1) return;
    engine::Rigidbody2D* body = player ? player->GetComponent<engine::Rigidbody2D>() : nullptr;
    // Checked before anything is spent, so a press without a ball costs no skill.
    if (!body) {
        engine::LogWarning("SkillSystem: no ball to jump with, the skill is kept");
        return;
    }
    // Clears the vertical speed first, so the push works the same whether the ball falls at 12 or
    // rises at 3; the sideways speed is kept.
    body->SetVelocity({body->velocity().x, 0.0f});
    body->AddForce({0.0f, static_cast<float>(jumpForce)});
    // The button stays pressable after the jump; this flag is what refuses a second one until the
    // next launch.
    playerUsedSkill = true;
    skillAmount -= 1;
    if (amountSkillsText) amountSkillsText->SetText(std::to_string(skillAmount));
}

void SkillSystem::OnLevelStart() {}

void SkillSystem::OnBallLaunch() {
    // A press with no skill left does nothing, so the count never goes below 0.
    SetPressable(skillAmount >= 0);
    playerUsedSkill = false;
}

void SkillSystem::OnBallReset() { SetPressable(false); }

void SkillSystem::OnLevelEnd() { SetPressable(false); }

void SkillSystem::SetPressable(bool pressable) {
    if (auto* button = skillButton ? skillButton->GetComponent<engine::ui::Button>() : nullptr)
        button->interactable = pressable;
}

}  // namespace quobble

#pragma once

namespace quobble {

class GameSystem;
class SoundsController;

namespace ComboSkillTemplates {
// The combo display (ComboSystem) on a canvas of its own.
inline constexpr const char* ComboDisplay = "UI/ComboDisplay";
// The extra-jump button with its skill count (SkillSystem) on a canvas of its own.
inline constexpr const char* SkillButton = "UI/SkillButton";
}  // namespace ComboSkillTemplates

// Registers the templates above; main() and tests call it once at start-up.
void RegisterComboSkillContent();

// Adds the combo display and the skill button to the play scene being built; the skill jumps with
// the set-up's ball.
void AddComboAndSkills(GameSystem& system, SoundsController* sounds);

}  // namespace quobble

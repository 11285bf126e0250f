/*
 * Gives three skills fixed integer values, 0 to 2, in a scoped type.
 */
#pragma once

namespace quobble {

enum class SkillType : int { ExtraJump = 0, Clone = 1, Ghost = 2 };

}  // namespace quobble

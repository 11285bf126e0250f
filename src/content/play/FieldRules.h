#pragma once
#include <string>
#include <vector>

#include "core/LevelSet.h"

namespace quobble {

// The rules on level sets that only the play field itself can answer, flown through the play
// templates and the physics (RegisterPlayContent must have run); the engine is taken over while
// they run, as the shot solver does. One line per problem, naming the level set and the entry:
// - the ball at its start is at rest: with no launch it moves less than 0.05 units in a second;
// - no obstacle, ending or ball start lies in a HUD area (HudAreas.h); spinners with the whole
//   circle they sweep;
// - the ball never comes to rest under a HUD button: dropped anywhere in a button's area it rolls
//   out from under it.
std::vector<std::string> CheckLevelSetsOnTheField(const LevelsSetsContainer& sets);

}  // namespace quobble

#pragma once
#include "core/LevelSet.h"

namespace quobble {

// The first entry of this type in the current round's level set; nullptr (with an error naming the
// caller) when the round has no set or the set no such entry.
const LevelSetObject* CurrentRoundEntry(LevelSetObjectType type, const char* caller);

}  // namespace quobble

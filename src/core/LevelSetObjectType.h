#pragma once
#include "core/EnumNames.h"

namespace quobble {

// What stands at one entry of a level set. Ball and End place the ball's start and the ending;
// the others are obstacles built from the pool.
enum class LevelSetObjectType : int { Ball = 0, End = 1, BasicCube = 2, SpinCubeRight = 3, SpinCubeLeft = 4, Ring = 5 };

inline constexpr EnumNames<LevelSetObjectType, 6> kLevelSetObjectTypeNames{{{
    {LevelSetObjectType::Ball, "Ball"},
    {LevelSetObjectType::End, "End"},
    {LevelSetObjectType::BasicCube, "BasicCube"},
    {LevelSetObjectType::SpinCubeRight, "SpinCubeRight"},
    {LevelSetObjectType::SpinCubeLeft, "SpinCubeLeft"},
    {LevelSetObjectType::Ring, "Ring"},
}}};

}  // namespace quobble

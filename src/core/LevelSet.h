#pragma once
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "core/AIDataSet.h"
#include "core/LevelSetObjectType.h"

namespace quobble {

// One entry of a level set.
struct LevelSetObject {
    LevelSetObjectType ObjectType = LevelSetObjectType::Ball;
    glm::vec3 Position{0.0f};
    glm::vec3 Rotation{0.0f};  // Euler angles, degrees
    glm::vec3 Scale{1.0f};
};

// One round's arrangement: the ball's start, the ending and the obstacles.
struct LevelSet {
    std::vector<LevelSetObject> LevelSetObjects;
    std::optional<AIDataSet> AiData;  // present on every set a Versus level plays

    // The first entry of that type in array order; nullptr when there is none.
    const LevelSetObject* GetFirstObject(LevelSetObjectType objectType) const;
};

struct LevelsSetsContainer {
    std::vector<LevelSet> LevelSets;  // the level table refers to them by index
};

}  // namespace quobble

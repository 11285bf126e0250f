#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace quobble {

// An early level layout, the type of the level manager's unread LevelToSpawn field.
struct LevelClass {
    glm::vec2 spawnBall{0.0f};
    glm::vec2 end{0.0f};
    float endRotate = 0.0f;
    std::vector<int> obstacleType;
    std::vector<glm::vec2> obstaclesPos;
    std::vector<glm::vec3> obstacleScale;
    std::vector<float> obstacleRotations;
};

}  // namespace quobble

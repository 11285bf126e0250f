#pragma once
#include <string>

namespace quobble::PlayTemplates {

// Resource paths of the play field's templates. The play scene builds its pool from them and the
// shot solver rebuilds a level set from the same ones, so both fly the ball through the same
// colliders.
inline constexpr const char* Player = "Ball";          // the ball of the one-ball modes
inline constexpr const char* VersusPlayer = "Player";  // the versus ball; the opponent is a copy of it
inline constexpr const char* Ending = "Ending";
inline constexpr const char* Field = "Field";  // walls, floor and backdrop
inline constexpr int ObstacleCount = 7;       // pool indices 0..6
inline std::string Obstacle(int poolIndex) { return "Obstacles/" + std::to_string(poolIndex); }

}  // namespace quobble::PlayTemplates

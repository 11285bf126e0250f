#pragma once
#include <glm/glm.hpp>

namespace quobble::PlayTuning {

// The play field's numbers, chosen together and matched to the frame the level sets are authored
// for (assets/data/README.md).
//
// View: the camera rests at (0, 1, -10) and shows 19.2 world units of height (orthographicSize 9.6)
// and, on a 9:16 screen, 10.8 of width: the field between the walls (x = -5 .. 5) and the floor
// (y = -8) with a rim of each in view.
//
// Launch: the force is the drag's world length x 8 x `force`. With force = 117.2 half the screen
// height (9.6 units) gives 9000, the cap, and a comfortable third (6.4 units) gives 6000,
// mid-way between the 3000 threshold and the cap; the threshold is a sixth of the height.
//
// Ball: the force acts for one 0.02 s step on a mass of 10, so the launch speed is force / 500:
// 6 units/s at the threshold, 12 for the comfortable drag, 18 at the cap. Under gravity 9.81 those
// climb 1.8, 7.3 and 16.5 units: a full drag lifts the ball from the floor to the top of the frame,
// and a high ball tilts the camera (above 7) without leaving the view for long.
inline constexpr float CameraSize = 9.6f;
inline constexpr float CameraY = 1.0f;
inline constexpr float CameraZ = -10.0f;
inline constexpr float Force = 117.2f;
inline constexpr float BallMass = 10.0f;
inline constexpr float BallGravityScale = 1.0f;
inline constexpr float BallRadius = 0.35f;

// Field: the walls' inner faces at x = +-5 and the floor's top at y = -8 (the content's limits).
// Walls and floor are 2 units thick and the walls rise to y = 90, far above the highest climb, so
// only the open top lets anything out. The ball is a bullet (continuous collision against moving
// obstacles too) and moves at most 2 units a step, so no wall, floor or obstacle can be passed
// through.
inline constexpr float WallX = 5.0f;
inline constexpr float FloorY = -8.0f;
inline constexpr float WallThickness = 2.0f;
inline constexpr float WallTop = 90.0f;
// The ramps in the floor's corners, under the skill and reset buttons (HudAreas): from the wall
// down to the floor 2 units in, so a ball resting at their foot lies clear of the buttons.
inline constexpr float CornerRampLength = 2.0f;
inline constexpr float CornerRampHeight = 1.7f;

// Where the ball and the ending wait, below the floor, before the first set stands.
inline constexpr glm::vec3 Parked{0.0f, -30.0f, 0.0f};

// Spinning cubes turn a quarter turn a second.
inline constexpr float SpinSpeed = 90.0f;

}  // namespace quobble::PlayTuning

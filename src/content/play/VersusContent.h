#pragma once

namespace quobble {

// Resource path of the Versus HUD: the goal countdown (EndTimer) and the round screen
// (MultiplayerUI) on a canvas of their own.
namespace VersusTemplates {
inline constexpr const char* VersusHud = "UI/VersusHud";
// The physics layer of the versus balls: the two start at the same point and must pass through
// each other (their depth apart means nothing to the 2D physics).
inline constexpr int BallLayer = 8;
}  // namespace VersusTemplates

// Registers the versus ball at "Player" (PlayTemplates::VersusPlayer) and the Versus HUD, and lets
// the versus balls pass through each other; main() and tests call it once at start-up.
void RegisterVersusContent();

// Adds the Versus HUD and the AI opponent to the play scene being built, when the current level
// is a Versus level.
void AddVersusHud();

}  // namespace quobble

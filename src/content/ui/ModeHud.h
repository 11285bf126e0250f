#pragma once

namespace quobble {

// Resource paths of the HUD templates of the Challenge and Timer modes.
namespace ModeHudTemplates {
// The star row (ChallengeStarsUI) and the between-rounds panel (ChallengeDoneUI) on a canvas of
// their own, above the controls and under the play UI's pop-ups.
inline constexpr const char* ChallengeHud = "UI/ChallengeHud";
// One slot of the star row (ChallengeStar).
inline constexpr const char* ChallengeStar = "UI/ChallengeStar";
// The countdown clock (TimerClock) on a canvas of its own.
inline constexpr const char* TimerHud = "UI/TimerHud";
}  // namespace ModeHudTemplates

// Registers the templates above; main() and tests call it once at start-up.
void RegisterModeContent();

// Adds the HUD of the current level's mode to the scene being built: the star row and panel of a
// Challenge level, the clock of a Timer level, nothing for the other modes.
void AddModeHud();

}  // namespace quobble

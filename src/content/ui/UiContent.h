#pragma once

namespace quobble {

// Resource paths of the UI templates.
namespace UiTemplates {
// The persistent loading overlay (LoadingScreen on its root).
inline constexpr const char* LoadingScreen = "UI/LoadingScreen";
// The play scene's UI: a canvas with the UiManager, the level HUD (round counter, retry hint,
// reset, quit and restart buttons) and the message, result and reward pop-ups. The result pop-up
// plays its coin sound through the scene's SoundsController.
inline constexpr const char* PlayUi = "UI/PlayUi";
// Single pop-ups, for ButtonScreenOpener and for scenes that build their own UI root.
inline constexpr const char* MessageScreen = "UI/Message_Screen";
inline constexpr const char* ResultScreen = "UI/ResultScreen";
inline constexpr const char* ReceivedRewardsScreen = "UI/ReceivedRewardsScreen";

// The name of the HUD's reset button inside PlayUi; the play scene binds it to its controls.
inline constexpr const char* ResetBallButton = "ResetBall";
}  // namespace UiTemplates

// Registers the UI templates above; main() and tests call it once at start-up.
void RegisterUiContent();

}  // namespace quobble

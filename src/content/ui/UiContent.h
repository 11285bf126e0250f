#pragma once

namespace quobble {

// Resource paths of the UI templates.
namespace UiTemplates {
// The persistent loading overlay (LoadingScreen on its root).
inline constexpr const char* LoadingScreen = "UI/LoadingScreen";
// The play scene's UI: a canvas with the UiManager, the level HUD (round counter, retry hint,
// reset, quit and restart buttons) and the message, result and reward pop-ups.
inline constexpr const char* PlayUi = "UI/PlayUi";
// Single pop-ups, for ButtonScreenOpener and for scenes that build their own UI root.
inline constexpr const char* MessageScreen = "UI/Message_Screen";
inline constexpr const char* ResultScreen = "UI/ResultScreen";
inline constexpr const char* ReceivedRewardsScreen = "UI/ReceivedRewardsScreen";
}  // namespace UiTemplates

// Registers the UI templates above; main() and tests call it once at start-up.
void RegisterUiContent();

}  // namespace quobble

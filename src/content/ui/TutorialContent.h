#pragma once

namespace engine {
class GameObject;
}

namespace quobble {

// Resource paths of the tutorial templates (the settings pop-up is HomeTemplates::SettingsScreen).
namespace TutorialTemplates {
// A pointing fingertip that bobs, in the reference pixels of a screen canvas.
inline constexpr const char* Finger = "UI/TutorialFinger";
// The same fingertip sized in board cells, for the jigsaw's pieces parent.
inline constexpr const char* PieceFinger = "UI/TutorialPieceFinger";
// The launch hand on the play field, in world units: an Animation on the root plays the gesture
// clips on its child "Hand".
inline constexpr const char* LaunchHand = "Play/TutorialLaunchHand";
inline constexpr const char* LaunchHandPath = "Hand";
// The game modes' explanations: message screens that only close.
inline constexpr const char* LivesPopup = "UI/Tutorial/Lives";
inline constexpr const char* ChallengePopup = "UI/Tutorial/Challenge";
inline constexpr const char* TimerPopup = "UI/Tutorial/Timer";
inline constexpr const char* VersusPopup = "UI/Tutorial/Versus";
}  // namespace TutorialTemplates

// Registers the settings pop-up and the tutorial templates; main() and tests call it once at
// start-up, after RegisterUiContent() and before the home scene is loaded.
void RegisterTutorialContent();

}  // namespace quobble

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
}  // namespace TutorialTemplates

// Registers the settings pop-up and the tutorial templates; main() and tests call it once at
// start-up, before the home scene is loaded.
void RegisterTutorialContent();

}  // namespace quobble

#pragma once
#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace quobble::BotInput {

// Plays pointer input into the game the way a player's finger does: injected into the engine's
// input and dispatched at once, so the UI and the controls see begin-drag, drags and end-drag.

// A drag on the play area that makes the controls launch with `force` (given their drag-to-force
// factor): from a point chosen so that the whole drag stays on the screen. False when there are
// no controls or no camera.
bool DragForLaunch(glm::vec2 force);
// The screen drag (start and offset, in screen pixels) that DragForLaunch makes, without making it.
bool LaunchDrag(glm::vec2 force, glm::vec2& from, glm::vec2& offset);
// Where an object shows on the screen: a UI element on its canvas, or a world object.
glm::vec2 ScreenPoint(const engine::GameObject& element);
// A press and release on an object (a button, a world object with a collider).
void Tap(const engine::GameObject& element);
// A press on an object, a drag and a release over the world point.
void DragTo(const engine::GameObject& element, glm::vec3 worldTarget);
// A press at `from`, a steady move by `offset` and the release there, in screen pixels.
void DragBy(glm::vec2 from, glm::vec2 offset);

}  // namespace quobble::BotInput

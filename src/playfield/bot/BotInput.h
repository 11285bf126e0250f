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
// A press and release on the centre of a UI element (a button).
void Tap(const engine::GameObject& element);

}  // namespace quobble::BotInput

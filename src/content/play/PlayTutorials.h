#pragma once

namespace engine {
class Transform;
}

namespace quobble {

// The launch hand of the first levels and the game modes' explanations. The explanation joins
// `popups`, the play UI's pop-up layer, so it covers the HUD and takes the touches meant for the
// field until it is closed.
void AddPlayTutorials(engine::Transform* popups);

}  // namespace quobble

#pragma once

namespace engine {
class Scene;
}

namespace quobble {

// Builds the home scene: the initializer, the loading overlay, the board screen and the home UI
// root with its top bar and pop-ups.
void BuildHomeScene(engine::Scene& scene);

}  // namespace quobble

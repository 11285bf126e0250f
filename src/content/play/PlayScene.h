#pragma once

namespace engine {
class Scene;
}

namespace quobble {

// Builds the play scene: camera, field and stage art, level manager and pool, controls with the
// aim indicator, the game set-up, sounds, the HUD and the mode banner.
void BuildPlayScene(engine::Scene& scene);

}  // namespace quobble

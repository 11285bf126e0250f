#pragma once

namespace engine {
class Scene;
class Camera;
}

namespace quobble {

// Builds the play scene: camera, field and stage art, level manager and pool, controls with the
// aim indicator, the game set-up, sounds, the HUD and the mode banner.
void BuildPlayScene(engine::Scene& scene);

// The sun and the stage art of the current board's location, seen by `cam`.
void BuildStage(engine::Camera& cam);

}  // namespace quobble

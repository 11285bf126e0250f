#pragma once

namespace engine {
class GameObject;
}

namespace quobble {

// The ball's body, collider, picture (its first child), trail, bounce sound and spawn clip, without
// the component that plays it; the one-ball and the versus templates add theirs.
void BuildBall(engine::GameObject& root);

// Registers the ball ("Ball"), the ending, the field and the seven obstacles (see
// playfield/PlayTemplates.h for the paths).
void RegisterPlayTemplates();

}  // namespace quobble

#pragma once

namespace quobble {

// Registers the play scene (build index 1) and its templates: "Ball" (the ball), "Ending", the
// obstacles of the seven pool indices, the aim indicator, the camera and the mode banner.
// main() and tests call it once, after the definition tables are loaded.
void RegisterPlayContent();

}  // namespace quobble

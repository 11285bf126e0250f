#pragma once

namespace engine {

// The platform showcase (--demo platform): sprites, a mesh with vertex colours, a text with a
// colour tag, a button, a slider and a bouncing ball with a trail. Registers the scene under
// build index `buildIndex` and loads it.
void LoadPlatformDemo(int buildIndex = 0);

}  // namespace engine

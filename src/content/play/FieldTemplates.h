#pragma once

namespace quobble {

// Registers the ball ("Player"), the ending, the field and the seven obstacles (see
// playfield/PlayTemplates.h for the paths).
void RegisterPlayTemplates();

}  // namespace quobble

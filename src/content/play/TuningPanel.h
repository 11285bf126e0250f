#pragma once

namespace quobble {

class Controls;

// The debug tuning panel (debug builds only): sliders for the ball's mass and gravity scale and
// the drag-to-force factor, in the top-left corner.
void BuildTuningPanel(Controls& controls);

}  // namespace quobble

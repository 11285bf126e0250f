#pragma once

namespace quobble {

// In the browser: tells the page when the home screen is first drawn (it then hides its loading
// bar), and answers window.quobbleStatus() with what the game shows, in the page's CSS pixels:
// the scene, the progress, the open pop-ups and their buttons, the pieces to place, the ball, and
// the per-frame work times. A page opened with "?test" also has the launches of the coming levels
// solved before the game starts, so the browser test can play them with real touches.
void StartWebStatus();

}  // namespace quobble

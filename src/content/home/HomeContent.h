#pragma once

namespace quobble {

// Registers the home scene (build index 0): the board screen with its jigsaw, the top bar with the
// coins, the settings and shop buttons (and, in development builds, the testing screen's), and the
// message, rate, shop, consent and testing pop-ups. main() and tests call it once at start-up,
// after RegisterUiContent().
void RegisterHomeContent();

}  // namespace quobble

#pragma once

namespace quobble {

// Registers every template and scene of the game, as the game does at start.
void RegisterGameContent();

}  // namespace quobble

/*
 * Sets the start text from the current game's mode; without Content nothing is set, and a mode not
 * listed keeps the old text.
 */
#include "playfield/AvionUI.h"

#include "core/CurrentGame.h"
#include "core/Game.h"
#include "engine/render/TextMesh.h"

namespace quobble {

void AvionUI::Start() {
    if (!Content) return;
    const CurrentGame& game = Game::CurrentGame();
    switch (game.LevelData.gamemode) {
        case GameMode::Lives: Content->text = "Good Luck!"; break;
        case GameMode::Challenge:
        // A CurrentRound of 0 reads "Challenge 1".
        case GameMode::Versus: Content->text = "Challenge " + std::to_string(game.CurrentRound + 1); break;
        case GameMode::Timer: Content->text = "Timer ON!"; break;
    }
}

}  // namespace quobble

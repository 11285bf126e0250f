#include "core/Initializer.h"

#include "core/Game.h"
#include "engine/core/Log.h"

namespace quobble {

// The desktop engine has no usage analytics of its own to switch off, so handing over the
// definition is all there is to do.
void Initializer::Awake() {
    if (!gameDefinition) {
        engine::LogError("Initializer: no game definition to hand to the game");
        return;
    }
    Game::InitializeDefinition(gameDefinition);
}

}  // namespace quobble

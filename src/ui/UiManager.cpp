/*
 * Registers the scene's UI root with Game when the component awakes.
 */
#include "ui/UiManager.h"

#include "core/Game.h"

namespace quobble {

void UiManager::Awake() { Game::SetUiManager(this); }

}  // namespace quobble

/*
 * Reads the inventory's coin record anew on every call, so the count-up in CurrencyViewer works on
 * the stored values, not on a copy.
 */
#include "ui/CoinsViewer.h"

#include "core/Game.h"
#include "persistence/Storage.h"

namespace quobble {

int CoinsViewer::CurrentAmount() const { return Game::Storage().InventoryStorage.Coins().Value(); }

int CoinsViewer::UnclaimedAmount() const { return Game::Storage().InventoryStorage.Coins().UnclaimedValue(); }

void CoinsViewer::ClaimAmount() { Game::Storage().InventoryStorage.Coins().ClaimValue(); }

}  // namespace quobble

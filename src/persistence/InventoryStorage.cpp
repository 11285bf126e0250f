/*
 * Fits the unseen coins of a loaded record to its balance: 80 unseen of 50 become 50, and with a
 * negative balance they become 0.
 */
#include "persistence/InventoryStorage.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace quobble {

void InventoryStorage::RepairLoaded() {
    const int repaired = std::clamp(coins.unclaimedValue, 0, std::max(coins.value, 0));
    if (repaired == coins.unclaimedValue) return;
    engine::LogWarning(fmt::format("InventoryStorage: the saved unseen coins {} do not fit the balance {}, using {}",
                                   coins.unclaimedValue, coins.value, repaired));
    coins.unclaimedValue = repaired;
}

}  // namespace quobble

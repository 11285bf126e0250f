/*
 * Changes the coin balance and its unseen part together, then has the owning inventory write the
 * record. Refused amounts return before anything changes or is saved.
 */
#include "persistence/Currency.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "persistence/InventoryStorage.h"

namespace quobble {
namespace {

// A balance from a damaged file may sit near the limit; it stops there instead of wrapping.
int32_t SaturatingAdd(int32_t a, int32_t b) {
    // The sum of two int32 values always fits in 64 bits, so it can be clamped afterwards.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

void Currency::Earn(int amount) {
    if (amount < 0) {
        engine::LogError(fmt::format("Earn: refused the negative amount {}", amount));
        return;
    }
    unclaimedValue = SaturatingAdd(unclaimedValue, amount);
    value = SaturatingAdd(value, amount);
    Save();
}

void Currency::ClaimValue() {
    unclaimedValue = 0;
    Save();
}

bool Currency::Spend(int amount) {
    if (amount < 0) {
        engine::LogError(fmt::format("Spend: refused the negative amount {}", amount));
        return false;
    }
    // Widened so that a negative balance from a damaged file cannot wrap around and pass the test.
    if (static_cast<int64_t>(value) - amount < 0) {
        engine::LogWarning("<color=yellow>You cant buy this item</color>");
        return false;
    }
    value -= amount;
    // With 100 coins, 40 of them unseen, spending 70 leaves 30 and lowers the unseen part to 30.
    unclaimedValue = std::min(unclaimedValue, value);
    Save();
    return true;
}

void Currency::Save() const {
    if (inventory_) inventory_->Save();
}

}  // namespace quobble

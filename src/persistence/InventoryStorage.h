#pragma once
#include <filesystem>
#include <string_view>

#include "persistence/Currency.h"
#include "persistence/Storable.h"

namespace quobble {

// The coin balance. All changes go through Currency, whose operations save this record.
class InventoryStorage : public Storable<InventoryStorage> {
public:
    static constexpr std::string_view ClassName = "InventoryStorage";

    InventoryStorage() { coins.inventory_ = this; }
    explicit InventoryStorage(std::filesystem::path dataFolder) : Storable(std::move(dataFolder)) {
        coins.inventory_ = this;
        Load();
    }

    Currency& Coins() { return coins; }
    const Currency& Coins() const { return coins; }

    template <class Self, class Visitor>
    static void VisitMembers(Self& self, Visitor&& visit) {
        visit("coins", self.coins);
    }

    // An unseen part below 0 or above the balance would make the home display count the wrong way.
    void RepairLoaded();

private:
    Currency coins;
};

}  // namespace quobble

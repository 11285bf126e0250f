#pragma once
#include <cstdint>
#include <string_view>

namespace quobble {

class InventoryStorage;

// The coin balance: the whole `value` and the part of it (`unclaimedValue`) earned since the home
// screen last counted the display up. Every change saves the inventory record that holds it.
class Currency {
public:
    static constexpr std::string_view ClassName = "Currency";

    Currency() = default;
    Currency(const Currency&) = delete;
    Currency& operator=(const Currency&) = delete;

    int Value() const { return value; }
    int UnclaimedValue() const { return unclaimedValue; }

    // Adds a reward to the balance and to its unseen part.
    void Earn(int amount);
    // Marks the whole balance as shown.
    void ClaimValue();
    // Pays `amount` if the balance covers it. The unseen part stays as it was, but never more than
    // what is left, so the home display never counts up past the balance.
    bool Spend(int amount);

    template <class Self, class Visitor>
    static void VisitMembers(Self& self, Visitor&& visit) {
        visit("value", self.value);
        visit("unclaimedValue", self.unclaimedValue);
    }

private:
    friend class InventoryStorage;
    void Save() const;

    int32_t value = 0;
    int32_t unclaimedValue = 0;
    const InventoryStorage* inventory_ = nullptr;
};

}  // namespace quobble

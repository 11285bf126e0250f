/*
 * Checks the coin balance and the part of it the player has not yet seen, in memory and in the
 * saved file. Earning raises both numbers, claiming clears the unseen one, and spending lowers the
 * balance. Tests that need a given balance write the save file with Start before they construct
 * the InventoryStorage that reads it.
 */
#include "persistence/Currency.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "persistence/InventoryStorage.h"
#include "persistence/RecordJson.h"
#include "persistence/TempFolder.h"

using namespace quobble;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

struct CurrencyTest : ::testing::Test {
    TempFolder folder;
    engine::LogCapture log;

    void Start(int value, int unclaimedValue) {
        InventoryStorage record;
        std::string error;
        ASSERT_TRUE(RecordJson::FromJson(
            "{\"coins\":{\"value\":" + std::to_string(value) + ",\"unclaimedValue\":" + std::to_string(unclaimedValue) + "}}",
            record, error));
        WriteFile(folder / "InventoryStorage", record.ToBytes());
    }
    // Reads the folder through a second InventoryStorage, so the answer comes from the file and
    // not from the object under test.
    std::string Saved() const { return RecordJson::ToJson(InventoryStorage(folder.path())); }
};

TEST_F(CurrencyTest, EarnedCoinsStayUnseenUntilClaimed) {
    InventoryStorage inventory(folder.path());
    inventory.Coins().Earn(50);
    inventory.Coins().Earn(50);
    EXPECT_EQ(Saved(), R"({"coins":{"value":100,"unclaimedValue":100}})");
    inventory.Coins().ClaimValue();
    EXPECT_EQ(Saved(), R"({"coins":{"value":100,"unclaimedValue":0}})");
}

// After a purchase the unseen part is capped at what is left: 120 - 110 leaves 10, so 20 unseen
// coins become 10, while 120 - 50 leaves 70 and keeps the 20. Both refusals leave the file
// untouched, but the message about not being able to buy belongs to the price of 121 alone.
TEST_F(CurrencyTest, SpendPaysOnlyWhatTheBalanceCoversAndNeverCountsUpPastIt) {
    const struct {
        int value, unclaimed, amount;
        bool paid;
        int valueAfter, unclaimedAfter;
    } cases[] = {
        {120, 20, 120, true, 0, 0},       // exactly the balance
        {120, 20, 121, false, 120, 20},   // one more
        {120, 20, 50, true, 70, 20},      // the unseen part stays
        {120, 20, 110, true, 10, 10},     // ... but not above what is left
        {120, 20, -5, false, 120, 20},    // a negative price would pay the player
    };
    for (const auto& c : cases) {
        Start(c.value, c.unclaimed);
        const std::string before = ReadFile(folder / "InventoryStorage");
        InventoryStorage inventory(folder.path());
        log.Clear();
        EXPECT_EQ(inventory.Coins().Spend(c.amount), c.paid) << c.amount;
        EXPECT_EQ(inventory.Coins().Value(), c.valueAfter) << c.amount;
        EXPECT_EQ(inventory.Coins().UnclaimedValue(), c.unclaimedAfter) << c.amount;
        if (c.paid) {
            EXPECT_EQ(Saved(), RecordJson::ToJson(inventory)) << c.amount;
        } else {
            EXPECT_EQ(ReadFile(folder / "InventoryStorage"), before) << c.amount << ": nothing saved";
        }
        EXPECT_EQ(log.Contains("<color=yellow>You cant buy this item</color>"), c.amount == 121) << c.amount;
    }
}

TEST_F(CurrencyTest, EarnRefusesNegativeAmountsAndStopsAtTheLargestBalance) {
    Start(std::numeric_limits<int>::max() - 10, 0);
    InventoryStorage inventory(folder.path());
    inventory.Coins().Earn(-5);
    EXPECT_TRUE(log.ContainsSubstring("Earn: refused the negative amount -5"));
    // The balance is 10 below the largest int, so adding 50 would overflow; it stops at the
    // maximum, while the unseen part still grows by the full 50.
    inventory.Coins().Earn(50);
    EXPECT_EQ(inventory.Coins().Value(), std::numeric_limits<int>::max());
    EXPECT_EQ(inventory.Coins().UnclaimedValue(), 50);
}

}  // namespace

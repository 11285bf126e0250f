/*
 * Checks the paid continue from the offer to its outcome. Offer opens the window with the price
 * and starts a countdown, and OnClick_Pay either pays, is refused for lack of coins, or declines.
 * The fixture collects what GameModeBase::OnLevelResult reports, so a test can tell a loss from a
 * level that goes on. Balances are read from the game's storage, not from the UI.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Game.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modes/GameModeBase.h"
#include "persistence/Storage.h"
#include "support/GameFixture.h"
#include "support/Harness.h"
#include "ui/ContinuePayingUI.h"

namespace quobble {
namespace {

class ContinuePayingTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        window = &engine::ui::RectTransform::Create("Window").gameObject();
        // Closed at first, so an active window is the work of Offer.
        window->SetActive(false);
        paying = &engine::GameObject::Create("Continue").AddComponent<ContinuePayingUI>();
        paying->continueWindow = window;
        paying->continueCostText = &engine::ui::RectTransform::Create("Cost", &window->transform())
                                        .gameObject()
                                        .AddComponent<engine::ui::Text>();
        // The event is static and outlives the fixture, while the listener captures this. Renewing
        // it first keeps the results of a test to its own listener.
        GameModeBase::OnLevelResult.Renew();
        GameModeBase::OnLevelResult.Add([this](bool won) { results.push_back(won); });
    }
    int Coins() const { return Game::Storage().InventoryStorage.Coins().Value(); }

    testing_support::Harness harness;
    engine::GameObject* window = nullptr;
    ContinuePayingUI* paying = nullptr;
    std::vector<bool> results;
};

TEST_F(ContinuePayingTest, APaymentSpendsTheBalanceAndEveryContinueCostsMore) {
    // 350 pays for both offers: 350 - 100 = 250, then 250 - 200 = 50.
    Game::Storage().InventoryStorage.Coins().Earn(350);
    paying->Offer();
    EXPECT_TRUE(window->activeSelf());
    EXPECT_EQ(paying->continueCostText->text(), "100");
    paying->OnClick_Pay(true);
    EXPECT_EQ(Coins(), 250);
    EXPECT_FALSE(window->activeSelf());

    paying->Offer();
    EXPECT_EQ(paying->continueCostText->text(), "200");
    paying->OnClick_Pay(true);
    EXPECT_EQ(Coins(), 50);
    harness.Advance(10);
    EXPECT_TRUE(results.empty()) << "a paid continue stops the countdown";

    Restart();
    EXPECT_EQ(Coins(), 50) << "the payment was saved";
}

TEST_F(ContinuePayingTest, TooFewCoinsAreRefusedAndTheCountdownGoesOnToTheLoss) {
    // One coin below the first price of 100, the closest balance that must be refused.
    Game::Storage().InventoryStorage.Coins().Earn(99);
    paying->Offer();
    paying->OnClick_Pay(true);
    EXPECT_EQ(Coins(), 99);
    EXPECT_TRUE(window->activeSelf());
    EXPECT_TRUE(harness.log().Contains("<color=yellow>You cant buy this item</color>"));
    // 9 * 0.75 + 0.1 = 6.85 seconds, the last tenth being slack for whole frames. The refused
    // payment must not have stopped the countdown.
    harness.Advance(9 * 0.75 + 0.1);
    EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(ContinuePayingTest, DecliningLosesTheLevelAtOnce) {
    Game::Storage().InventoryStorage.Coins().Earn(500);
    paying->Offer();
    paying->OnClick_Pay(false);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(Coins(), 500);
    // Runs past the time the countdown would have taken, to show that declining stopped it and no
    // second loss is reported.
    harness.Advance(10);
    EXPECT_EQ(results.size(), 1u);
}

}  // namespace
}  // namespace quobble

/*
 * Checks the coin count on the result screen. Once a result is raised, the text rests at 0 for a
 * second, then climbs to the unclaimed coins in about half a second while the coin sound loops.
 * The cases are a large win, a loss with nothing to count and a small win, each with its own game
 * and harness so that no coins carry over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "UiFixtures.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "modes/GameModeBase.h"
#include "persistence/Storage.h"
#include "support/Harness.h"
#include "ui/ResultScreen.h"
#include "ui/SoundsController.h"

namespace quobble {
namespace {

TEST(ResultScreenTest, TheResultCountsTheLevelsCoinsUpInHalfASecondWithTheCoinSound) {
    struct Case {
        bool win;
        int unclaimed;
        const char* title;
    };
    for (const Case c : {Case{true, 120, "YOU WIN"}, Case{false, 0, "YOU LOSE"}, Case{true, 7, "YOU WIN"}}) {
        SCOPED_TRACE(c.unclaimed);
        ui_fixtures::FreshGame game("result");
        testing_support::Harness harness;
        // Earns and claims 500 coins first, so that the screen has to leave them out: the first
        // case must show 120, not 620.
        Game::Storage().InventoryStorage.Coins().Earn(500);
        Game::Storage().InventoryStorage.Coins().ClaimValue();
        Game::Storage().InventoryStorage.Coins().Earn(c.unclaimed);

        auto& sounds = engine::GameObject::Create("Sounds").AddComponent<SoundsController>();
        auto& coin = sounds.gameObject().AddComponent<engine::AudioSource>();
        coin.playOnAwake = false;
        // A looping clip does not end by itself, so the silence checked at the end means that the
        // sound was stopped.
        coin.loop = true;
        coin.clip = engine::AudioClip::Create("Coin", std::vector<float>(480, 0.1f), 1);
        sounds.coinSound = &coin;
        auto& result = ui_fixtures::MakePopup<ResultScreen>("Result");
        GameModeBase::OnLevelResult.Renew();  // as the level start does
        harness.Frame();
        EXPECT_EQ(result.DescriptionText->text(), "0");

        GameModeBase::OnLevelResult.Raise(c.win);
        EXPECT_EQ(result.TitleText->text(), c.title);
        EXPECT_EQ(result.finalReward(), c.unclaimed);
        EXPECT_TRUE(ui_fixtures::AnimationOf(result).IsPlaying("ScreenIn"));

        const double shown = engine::Time::time;
        harness.Advance(0.98);
        EXPECT_EQ(result.DescriptionText->text(), "0") << "a second's pause first";
        EXPECT_FALSE(coin.isPlaying());

        std::vector<int> counted;
        // The count should end near 1.5 s. Sampling runs on to 1.7 s to catch the final value, and
        // the sound is checked only up to 1.45 s to stay clear of the moment it stops.
        while (engine::Time::time - shown < 1.7) {
            harness.Frame();
            counted.push_back(std::stoi(result.DescriptionText->text()));
            if (engine::Time::time - shown < 1.45) EXPECT_TRUE(coin.isPlaying()) << engine::Time::time - shown;
        }
        EXPECT_EQ(counted.back(), c.unclaimed);
        for (size_t i = 1; i < counted.size(); ++i) EXPECT_GE(counted[i], counted[i - 1]);
        // More than twenty frames must show a figure strictly between zero and the total, which a
        // text that jumped to its end would fail. With 0 coins no such figure exists, so small
        // sums are left out.
        if (c.unclaimed >= 100) EXPECT_GT(std::count_if(counted.begin(), counted.end(),
                                                        [&](int v) { return v > 0 && v < c.unclaimed; }), 20);
        EXPECT_FALSE(coin.isPlaying()) << "the sound stops with the count";
        EXPECT_EQ(result.startingCoins(), c.unclaimed);
    }
}

}  // namespace
}  // namespace quobble

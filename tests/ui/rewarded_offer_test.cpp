/*
 * Checks the offer that trades a rewarded video for more lives, seconds or a star. One test feeds
 * the screen a mode, a number of level sets and a round, then reads back the amount and its text.
 * The others play a one-life level through a local ad network: raising OnReset takes the life,
 * which opens the offer and pauses the game. From there a watched video must add lives before the
 * offer closes, a plain close must lose the level, and an early exit must leave the offer open.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GameFixture.h"
#include "UiFixtures.h"
#include "content/ui/OfferContent.h"
#include "core/CurrentGame.h"
#include "core/Game.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "modes/GameModeBase.h"
#include "modes/LivesSystem.h"
#include "modes/StoryMode.h"
#include "playfield/Controls.h"
#include "services/AdsManager.h"
#include "services/ads/HouseAd.h"
#include "services/ads/LocalAdNetwork.h"
#include "support/GameFixture.h"
#include "support/Harness.h"
#include "ui/RewardedAd_Screen.h"

namespace quobble {
namespace {

// Writes only what the amount depends on. The sets stay blank because just their number counts,
// and sets minus round gives the rounds left: 8 sets in round 7 leave 1.
void PlayLevel(int sets, int round, GameMode mode) {
    auto& current = Game::CurrentGame();
    current.LevelData = {};
    current.LevelData.gamemode = mode;
    current.LevelData.limit = 1;
    current.LevelsSetData.assign(static_cast<size_t>(sets), LevelSet{});
    current.CurrentRound = round;
}

// Lives mode gives one life per round left, held between 2 and 5: 8 - 1 = 7 becomes 5, and 8 - 7 =
// 1 becomes 2. Timer mode gives 5 seconds per round left up to 15, so 3 - 1 = 2 gives 10 and 4 - 0
// = 4 gives 15. Challenge gives 1, and Versus has no offer.
TEST(RewardedOfferAmount, FollowsTheRoundsLeftWithinEachModesBounds) {
    ui_fixtures::FreshGame game("offer_amount");
    testing_support::Harness harness;
    auto& screen = ui_fixtures::MakePopup<RewardedAd_Screen>("Offer");
    harness.Frame();
    const struct {
        GameMode mode;
        int sets, round, amount;
        const char* text;
    } cases[] = {
        {GameMode::Lives, 8, 1, 5, "YOU LOST THE LAST LIFE\nWATCH A VIDEO AND GET 5 EXTRA LIVES?"},
        {GameMode::Lives, 8, 7, 2, "YOU LOST THE LAST LIFE\nWATCH A VIDEO AND GET 2 EXTRA LIVES?"},
        {GameMode::Timer, 3, 1, 10, "5 SECONDS LEFT!\nADD 10 SECONDS WATCHING A VIDEO?"},
        {GameMode::Timer, 4, 0, 15, "5 SECONDS LEFT!\nADD 15 SECONDS WATCHING A VIDEO?"},
        {GameMode::Timer, 4, 3, 5, "5 SECONDS LEFT!\nADD 5 SECONDS WATCHING A VIDEO?"},
        {GameMode::Challenge, 4, 0, 1, "ONE MORE STAR TO FINISH\nGET IT SAFE WATCHING A VIDEO?"},
        {GameMode::Versus, 4, 0, 0, "unchanged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kGameModeNames.Name(c.mode));
        PlayLevel(c.sets, c.round, c.mode);
        // Put back for each case, so a text left by the case before cannot pass, and so the Versus
        // row proves that Setup leaves the text alone.
        screen.DescriptionText->SetText("unchanged");
        EXPECT_EQ(screen.GetRewardAmount(), c.amount);
        screen.Setup();
        EXPECT_EQ(screen.DescriptionText->text(), c.text);
    }
}

// A Lives level in play: the story mode started, the lives row, the offer screen and the ad
// overlay as the content builds it, with its videos loaded.
class OfferFlowTest : public testing_support::GameFixture {
protected:
    // The level data, its sets and the round are in place before StartLevel runs. A limit of 1
    // makes the first reset fatal, and three sets in round 0 make the offer worth 3 lives.
    void SetUp() override {
        GameFixture::SetUp();
        UseDefinition({.levels = 1, .rounds = 3});
        RegisterOfferContent();
        engine::GameObject& overlay = engine::GameObject::Create("Overlay");
        AddAdvertisements(overlay);
        network = overlay.GetComponent<LocalAdNetwork>();
        overlay.GetComponent<AdsManager>()->Initialize();

        offer = &ui_fixtures::MakePopup<RewardedAd_Screen>("Offer");
        lives = &engine::GameObject::Create("Lives").AddComponent<LivesSystem>();

        auto& current = Game::CurrentGame();
        current.LevelData = definition_->LevelsData.dataArray[0];
        current.LevelData.limit = 1;
        current.LevelsSetData.assign(current.LevelData.objectset.size(), LevelSet{});
        current.CurrentRound = 0;
        mode = std::make_unique<StoryMode>();
        mode->StartLevel();
        // Added after StartLevel, so both lists hold only what happens later. The handlers keep
        // this fixture's address and must not be called once it is gone.
        GameModeBase::OnGamePause.Add([this](bool paused) { pauses.push_back(paused); });
        GameModeBase::OnLevelResult.Add([this](bool won) { results.push_back(won); });
        harness.Advance(network->loadDelay + 0.05);  // first frames: the offer listens, videos load
    }
    void TearDown() override {
        // The mode lets go of its events and is destroyed while the base fixture's state still
        // stands.
        mode->ClearEvents();
        mode.reset();
        GameFixture::TearDown();
    }
    bool OfferBlocks() const { return ui_fixtures::Blocks(*offer); }

    testing_support::Harness harness;
    LocalAdNetwork* network = nullptr;
    RewardedAd_Screen* offer = nullptr;
    LivesSystem* lives = nullptr;
    std::unique_ptr<StoryMode> mode;
    std::vector<bool> pauses;
    std::vector<bool> results;
};

TEST_F(OfferFlowTest, AWatchedVideoAddsLivesThenClosesAndTheGameGoesOn) {
    Controls::OnReset.Raise();  // the only life
    ASSERT_TRUE(OfferBlocks()) << "the warning opened the offer";
    EXPECT_EQ(pauses, std::vector<bool>{true});
    EXPECT_EQ(offer->DescriptionText->text(), "YOU LOST THE LAST LIFE\nWATCH A VIDEO AND GET 3 EXTRA LIVES?");

    offer->ConfirmButton->Press();
    HouseAd* house = network->showing();
    ASSERT_NE(house, nullptr);
    // Counts 60 frames to a second and adds five, so the video is past its rewarded length when it
    // is closed. Closing it sooner would earn nothing.
    harness.Frames(network->rewardedSeconds * 60 + 5);
    house->closeButton->Press();
    harness.Frame();

    // The lost life left 0, and the offer added its 3.
    EXPECT_EQ(lives->currentLives, 3);
    EXPECT_FALSE(OfferBlocks());
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    // An offer that closes with no lives left ends the level as lost, so an empty list shows that
    // the reward came first.
    EXPECT_TRUE(results.empty()) << "lives were added before the close was heard";
}

TEST_F(OfferFlowTest, ClosingTheOfferLosesTheLevelOnce) {
    Controls::OnReset.Raise();
    ASSERT_TRUE(OfferBlocks());
    offer->Close();
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    // Comparing the whole list also catches a second report of the same loss.
    EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(OfferFlowTest, AVideoThatIsNotReadyShowsNothingAndLeavesTheOfferOpen) {
    Controls::OnReset.Raise();
    offer->ConfirmButton->Press();
    // Must hold before the next line, which calls through this pointer.
    ASSERT_NE(network->showing(), nullptr);
    network->showing()->Close();  // given up early: no reward, and no new video is asked for
    harness.Frame();
    offer->ConfirmButton->Press();  // nothing loaded: this only asks for one
    EXPECT_EQ(network->showing(), nullptr);
    EXPECT_TRUE(OfferBlocks()) << "the player can still decline";
    EXPECT_EQ(lives->currentLives, 0);
    EXPECT_TRUE(results.empty());
}

}  // namespace
}  // namespace quobble

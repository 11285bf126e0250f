/*
 * Plays Challenge levels against the real HUD template and checks the star row and the panel shown
 * after a finished challenge. Goals and resets are raised on the static event channels, the mode
 * and the HUD answer them, and the clock is then advanced to catch the animations at chosen
 * moments. A star takes about 1.5 s from the ending to its slot and the coin count ends about 2 s
 * after the goal; most of the waits are chosen around those two times.
 */
#include <gtest/gtest.h>

#include <string>

#include "ModeFixture.h"
#include "content/ui/ModeHud.h"
#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modes/ChallengeDoneUI.h"
#include "modes/ChallengeMode.h"
#include "modes/ChallengeStar.h"
#include "modes/ChallengeStarsUI.h"
#include "modes/GameModeBase.h"
#include "persistence/GameData.h"
#include "persistence/Storage.h"
#include "playfield/Object_Ending.h"

namespace quobble {
namespace {

// A Challenge level with the star row and the panel of the play HUD, a camera and the ending the
// stars fly from.
class ChallengeHudTest : public modes_testing::ModeFixture<ChallengeMode> {
protected:
    // The order matters. Content is registered before its template is loaded, the mode exists
    // before the HUD is created, and the level starts only once the HUD is there to hear it. The
    // loading event is raised by hand because no level manager runs here.
    void Begin(int limit, int rounds) {
        RegisterModeContent();
        auto& cam = engine::GameObject::Create("Main Camera").AddComponent<engine::Camera>();
        cam.gameObject().tag = "MainCamera";
        cam.gameObject().transform().SetPosition({0, 0, -10});
        ending_ = &engine::GameObject::Create("Ending").AddComponent<Object_Ending>();
        ending_->transform().SetPosition({1.0f, 2.0f, 0.0f});
        Make(limit, rounds, GameMode::Challenge);
        engine::Instantiate(*engine::Resources::Load(ModeHudTemplates::ChallengeHud));
        stars_ = engine::FindObjectOfType<ChallengeStarsUI>();
        done_ = engine::FindObjectOfType<ChallengeDoneUI>();
        ASSERT_TRUE(stars_ && done_);
        Start();
        LevelManager::OnLevelFinishedLoading.Raise();
        harness_.Frame();
    }
    void TearDown() override {
        // This static pointer would otherwise outlive the ending it refers to and reach the next
        // test.
        Object_Ending::LastHitObjectEnding = nullptr;
        ModeFixture::TearDown();
    }
    void Goal() {
        // Set before the event is raised, because the star reads it to learn where its flight
        // begins.
        Object_Ending::LastHitObjectEnding = ending_;
        GameModeBase::OnPlayerHitEnd.Raise();
    }
    // The index must be below the number of slots, which follows the level's limit.
    ChallengeStar& Slot(int i) const { return *stars_->slots()[static_cast<size_t>(i)].Get(); }
    static bool Playing(const ChallengeStar& slot, const char* clip) { return slot.anim->IsPlaying(clip); }
    static glm::vec2 Flying(const ChallengeStar& slot) { return glm::vec2(slot.starTransform->transform().position()); }

    Object_Ending* ending_ = nullptr;
    ChallengeStarsUI* stars_ = nullptr;
    ChallengeDoneUI* done_ = nullptr;
};

TEST_F(ChallengeHudTest, AGoalLightsTheNextStarWhichRisesFromTheEndingAndDropsIntoItsSlot) {
    Begin(3, 2);
    ASSERT_EQ(stars_->slots().size(), 3u);
    EXPECT_TRUE(stars_->starsZone->gameObject().activeSelf());

    Goal();
    EXPECT_EQ(stars_->currentStars, 1);
    EXPECT_TRUE(Playing(Slot(0), "StarIn"));
    EXPECT_FALSE(Slot(1).anim->isPlaying());

    const glm::vec3 screen = engine::Camera::main()->WorldToScreenPoint(ending_->transform().position());
    // The top of the flight is 200 pixels above the ending's place on screen. The star is there
    // after 1 s and in its slot by 1.6 s.
    const glm::vec2 top = glm::vec2(screen) + glm::vec2(0, 200);
    harness_.Advance(1.0);
    const glm::vec2 risen = Flying(Slot(0));
    EXPECT_NEAR(risen.x, top.x, 0.5f);
    EXPECT_NEAR(risen.y, top.y, 2.0f);
    harness_.Advance(0.6);
    const glm::vec2 home(Slot(0).transform().position());
    EXPECT_NEAR(Flying(Slot(0)).x, home.x, 0.01f);
    EXPECT_NEAR(Flying(Slot(0)).y, home.y, 0.01f);
    // The slots stand side by side, left to right.
    EXPECT_LT(Slot(0).transform().position().x, Slot(1).transform().position().x);

    Goal();
    EXPECT_EQ(stars_->currentStars, 2);
    EXPECT_TRUE(Playing(Slot(1), "StarIn"));
}

TEST_F(ChallengeHudTest, AMissPutsTheStarsOutLastFirstAThirdOfASecondApart) {
    Begin(3, 2);
    Goal();
    Goal();
    // Gives both stars time to land, so that the reset finds them resting in their slots.
    harness_.Advance(2.0);
    Controls::OnReset.Raise();
    // The counters drop to zero at once, while the clips that show it are spread over time.
    EXPECT_EQ(stars_->currentStars, 0);
    EXPECT_EQ(mode_->challengeProgress(), 0);
    harness_.Frame();
    EXPECT_TRUE(Playing(Slot(1), "StarOut"));
    EXPECT_FALSE(Playing(Slot(0), "StarOut"));
    harness_.Advance(0.31);
    EXPECT_TRUE(Playing(Slot(0), "StarOut"));
}

TEST_F(ChallengeHudTest, AStarWithNoEndingEnteredSaysSoAndStaysInItsSlot) {
    Begin(2, 1);
    // Raised directly instead of through Goal, so no ending has been recorded and the star has no
    // starting point.
    GameModeBase::OnPlayerHitEnd.Raise();
    EXPECT_TRUE(harness_.log().Contains("ChallengeStar ReceiveStar: End Object was null"));
    const glm::vec2 home(Slot(0).transform().position());
    harness_.Advance(1.0);
    EXPECT_NEAR(Flying(Slot(0)).x, home.x, 0.01f);
}

TEST_F(ChallengeHudTest, AWonChallengeShowsThePanelWithTheNextNumberAndPaysItsCoins) {
    // With a limit of 1 each goal completes a challenge, and three rounds leave a next one to
    // announce after the first and second.
    Begin(1, 3);
    engine::GameObject& panel = *done_->_challengeCompleted.Get();
    EXPECT_FALSE(panel.activeSelf());

    Goal();
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(done_->_challengeNumberText->text(), "2");
    // The coin text counts up, so it is read only after the count has had time to finish.
    harness_.Advance(2.1);
    EXPECT_EQ(done_->_coinsTextChallengeEnd->text(), std::to_string(GameData::RewardPerChallenge));
    EXPECT_EQ(Game::Storage().InventoryStorage.Coins().Value(), GameData::RewardPerChallenge);

    done_->OnClick_NextChallenge();
    // The panel closes over a short time after the click and not at once.
    harness_.Advance(0.5);
    EXPECT_FALSE(panel.activeSelf());

    LevelManager::OnLevelFinishedLoading.Raise();
    Goal();
    EXPECT_EQ(done_->_challengeNumberText->text(), "3");
}

TEST_F(ChallengeHudTest, UnderAPauseTheStarsFlightThePanelAndItsCountWaitAndThenGoOn) {
    Begin(1, 3);
    Goal();
    // About 1.35 s of the star's flight and 1.85 s of the count are left at this point.
    harness_.Advance(0.15);  // the star rising, the panel coming in, its count not begun
    engine::Animation& panelClips = *done_->_challengeCompleted->GetComponent<engine::Animation>();
    ASSERT_TRUE(panelClips.isPlaying());
    const glm::vec2 star = Flying(Slot(0));
    const float starClip = Slot(0).anim->time();
    const float panelClip = panelClips.time();
    const std::string count = done_->_coinsTextChallengeEnd->text();

    // Holds the pause for as long as the object lives. Its address identifies the hold, so the
    // release must come from the same object.
    struct Cover {
        Cover() { GameModeBase::HoldPause(this); }
        ~Cover() { GameModeBase::ReleasePause(this); }
    };
    {
        Cover cover;
        // Far longer than either animation needs, so one that ignored the pause would have ended
        // by now.
        harness_.Advance(10.0);
        EXPECT_EQ(Flying(Slot(0)), star);
        EXPECT_TRUE(stars_->StarInFlight());
        EXPECT_EQ(Slot(0).anim->time(), starClip);
        EXPECT_EQ(panelClips.time(), panelClip);
        EXPECT_EQ(done_->_coinsTextChallengeEnd->text(), count);
    }
    // Play goes on from where it stood: the star lands 1.35 s later, the count ends after 1.85 s.
    harness_.Frame();
    EXPECT_GT(panelClips.time(), panelClip);
    // Play time is now a little over 1.35 s, short of both ends. The next 0.8 s brings it past 2.1
    // s, beyond both.
    harness_.Advance(1.2);
    EXPECT_TRUE(stars_->StarInFlight());
    EXPECT_NE(done_->_coinsTextChallengeEnd->text(), std::to_string(GameData::RewardPerChallenge));
    harness_.Advance(0.8);
    EXPECT_FALSE(stars_->StarInFlight());
    EXPECT_EQ(done_->_coinsTextChallengeEnd->text(), std::to_string(GameData::RewardPerChallenge));
}

// The last star of the level is seen filling its slot; then the row goes.
TEST_F(ChallengeHudTest, TheRowHidesOnceTheWinningStarHasLandedAndTheLastRoundShowsNoPanel) {
    // One goal in the only round wins the whole level, so the result is announced while the star
    // is still in the air.
    Begin(1, 1);
    Goal();
    ASSERT_EQ(results_, std::vector<bool>{true});
    harness_.Frame();
    EXPECT_TRUE(stars_->starsZone->gameObject().activeSelf());
    EXPECT_TRUE(stars_->StarInFlight());
    harness_.Advance(1.3);
    EXPECT_TRUE(stars_->starsZone->gameObject().activeSelf()) << "still on its way";
    // Brings the flight to just over 1.6 s, so the star has landed and its slot plays the fill
    // clip.
    harness_.Advance(0.3);
    EXPECT_FALSE(stars_->StarInFlight());
    EXPECT_TRUE(Playing(Slot(0), ChallengeStar::FillClip));
    // The row stays for LandedShowTime after the landing; the extra 0.1 s steps past that limit.
    harness_.Advance(ChallengeStarsUI::LandedShowTime + 0.1);
    EXPECT_FALSE(stars_->starsZone->gameObject().activeSelf());
    EXPECT_FALSE(done_->_challengeCompleted->activeSelf());
    EXPECT_EQ(Game::Storage().InventoryStorage.Coins().Value(), 50);  // the level's coins only
}

}  // namespace
}  // namespace quobble

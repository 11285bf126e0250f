/*
 * Checks that a pop-up over the play field stops the clock, the balls, the round and the goal's
 * animation, and that play afterwards goes on as if nothing had covered it. A level is started
 * from a fixed random seed, played until the balls fly and measured as a Sample, so that a covered
 * run can be compared with an uncovered one or with its own state before the cover. The pop-ups
 * are driven through a table of open and close actions. Two further tests cover overlapping
 * pop-ups, and an offer that has to wait for another pop-up or for a drag. Every test begins with
 * StartLevel, because the harness does not exist before it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "content/DefinitionAsset.h"
#include "content/GameContent.h"
#include "content/home/HomeContent.h"
#include "content/ui/TutorialContent.h"
#include "core/CurrentGame.h"
#include "core/Game.h"
#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Button.h"
#include "modes/GameModeBase.h"
#include "modes/MultiplayerPlayer.h"
#include "modes/TimerClock.h"
#include "persistence/Storage.h"
#include "playfield/Controls.h"
#include "playfield/LevelManager.h"
#include "playfield/Object_Ending.h"
#include "playfield/PlayerController.h"
#include "playfield/bot/BotInput.h"
#include "services/AdsManager.h"
#include "services/ads/HouseAd.h"
#include "services/ads/LocalAdNetwork.h"
#include "support/GameFixture.h"
#include "support/Harness.h"
#include "ui/LoadingScreen.h"
#include "ui/Message_Screen.h"
#include "ui/RewardedAd_Screen.h"
#include "ui/Settings_Screen.h"
#include "ui/UiManager.h"

namespace quobble {
namespace {

// What moves on a level: the clock, the player's ball, the opponent's ball, the round and the
// clips (the goal's spinning star).
struct Sample {
    int clock = 0;
    // Playback time of the goal's side animation; it stays 0 when there is no goal or the goal has
    // no such animation.
    float goalClip = 0.0f;
    int round = 0;
    glm::vec3 ball{0.0f};
    glm::vec2 ballVelocity{0.0f};
    // Filled only when a MultiplayerPlayer that is not `mine` exists. Otherwise it stays zero on
    // both sides of a comparison and matches trivially.
    glm::vec3 opponent{0.0f};
    glm::vec2 opponentVelocity{0.0f};
};

// Under a cover a frozen ball keeps its speed aside: only where things stand is compared.
void ExpectSame(const Sample& a, const Sample& b, const std::string& when, bool speeds = true) {
    SCOPED_TRACE(when);
    EXPECT_EQ(a.clock, b.clock);
    EXPECT_EQ(a.round, b.round);
    EXPECT_NEAR(a.goalClip, b.goalClip, 1e-4f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(a.ball[i], b.ball[i], 1e-4f);
        EXPECT_NEAR(a.opponent[i], b.opponent[i], 1e-4f);
    }
    // The flag sits in the loop condition, so passing false skips both velocity checks while the
    // positions above are still compared.
    for (int i = 0; speeds && i < 2; ++i) {
        EXPECT_NEAR(a.ballVelocity[i], b.ballVelocity[i], 1e-3f);
        EXPECT_NEAR(a.opponentVelocity[i], b.opponentVelocity[i], 1e-3f);
    }
}

// A pop-up that covers the field: how it is opened and how the player closes it.
struct Cover {
    const char* name;
    std::function<void()> open;
    std::function<void()> close;
};

// The quit and restart covers both go through this lookup and differ only in the type given to
// Setup.
Message_Screen* PlayMessage() { return Game::Ui()->Popups().Get<Message_Screen>(); }

// Each call makes a new copy, separate from the screens held by Popups(). The component is
// dereferenced unchecked, so the template must carry a T on its own object.
template <class T>
T& FromTemplate(const char* path) {
    engine::GameObject& copy = engine::Instantiate(*engine::Resources::Load(path));
    return *copy.GetComponent<T>();
}

// Shared by the interstitial and the rewarded video. An ad must be showing when it is called,
// otherwise the assertion fails and nothing is closed.
void CloseHouseAd() {
    auto* network = engine::FindObjectOfType<LocalAdNetwork>();
    ASSERT_TRUE(network && network->showing());
    network->showing()->Close();
}

// The mode matters only for the explanation template; the other covers are the same for Timer and
// Versus.
std::vector<Cover> Covers(GameMode mode) {
    const char* explanation = mode == GameMode::Timer ? TutorialTemplates::TimerPopup : TutorialTemplates::VersusPopup;
    return {
        {"interstitial", [] { AdsManager::instance->ShowInterstitial("Test"); }, CloseHouseAd},
        {"rewarded video", [] { AdsManager::instance->ShowRewarded([] {}, "Test"); }, CloseHouseAd},
        {"mode explanation", [explanation] { FromTemplate<Message_Screen>(explanation).Open(); },
         [] {
             // The quit message is a Message_Screen too, so the search can return it as well.
             // Skipping the title "QUIT" keeps its confirm button from being pressed along with
             // the explanation's.
             for (auto* message : engine::FindObjectsOfType<Message_Screen>())
                 if (message->TitleText->text() != "QUIT") message->ConfirmButton->Press();
         }},
        {"quit message", [] { PlayMessage()->Setup(static_cast<int>(MessageType::quit)); }, [] { PlayMessage()->Close(); }},
        {"restart message", [] { PlayMessage()->Setup(static_cast<int>(MessageType::restart)); },
         [] { PlayMessage()->Close(); }},
        {"offer", [] { GameModeBase::OnWarning.Raise(); },
         [] { Game::Ui()->Popups().Get<RewardedAd_Screen>()->Close(); }},
        {"settings", [] { FromTemplate<Settings_Screen>(HomeTemplates::SettingsScreen).Open(); },
         [] { engine::FindObjectOfType<Settings_Screen>()->Close(); }},
    };
}

// The shipped play scene, one physics step a frame so that a paused run and an unpaused one step
// in the same phase.
class PauseUnderPopupsTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        UseShippedDefinition();
        SetDefinitionAsset(definition_);
        RegisterGameContent();
    }

    // The second level of the mode: its first one would open the explanation by itself.
    int SecondLevelOf(GameMode mode) const {
        // `seen` goes up only for rows of the wanted mode. With that mode at rows 0, 3 and 4, row
        // 3 brings it to 2 and 3 is returned; with fewer than two such rows the result is -1.
        int seen = 0;
        const auto& rows = definition_->LevelsData.dataArray;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].gamemode == mode && ++seen == 2) return static_cast<int>(i);
        return -1;
    }

    // Starts the level afresh and plays it until both balls fly: the player's launched, and in
    // Versus the opponent's thrown by its AI.
    void StartLevel(int level, float frameTime = engine::Time::fixedDeltaTime) {
        // Replaces the harness of an earlier run, so one test can start many levels and each can
        // choose its own frame time.
        harness_.emplace(frameTime);
        Restart();
        Game::Storage().ProgressStorage.CheatSetLevel(level);
        // Seeding before the load gives each run the same random sequence. Without it the
        // opponent's throw could differ between runs and the comparison with the uncovered run
        // would mean nothing.
        engine::Random::InitState(7);
        Game::LoadCurrentLevel();
        // Steps frame by frame until the condition holds, giving up with a failed assertion after
        // 3000 frames.
        const auto until = [this](const std::function<bool()>& done) {
            for (int frame = 0; frame < 3000 && !done(); ++frame) harness_->Frame();
            ASSERT_TRUE(done());
        };
        until([] { return engine::SceneManager::GetActiveScene().buildIndex() == PlaySceneIndex; });
        bool ready = false;
        LevelManager::OnLevelFinishedLoading.Add([&ready] { ready = true; });
        until([&ready] { return ready; });
        harness_->Advance(0.2);
        ASSERT_TRUE(BotInput::DragForLaunch({1800.0f, 6200.0f}));
        if (Game::CurrentGame().LevelData.gamemode == GameMode::Versus)
            until([this] { return glm::length(Take().opponentVelocity) > 0.5f; });
        harness_->Advance(0.3);
    }

    // Reads the scene as it is now without advancing it. Anything absent from the scene keeps its
    // default of zero.
    Sample Take() const {
        Sample s;
        if (const auto* clock = engine::FindObjectOfType<TimerClock>()) s.clock = clock->secondsRemaining();
        s.round = Game::CurrentGame().CurrentRound;
        if (const auto* goal = engine::FindObjectOfType<Object_Ending>(); goal && goal->sideAnim)
            s.goalClip = goal->sideAnim->time();
        const auto body = [](const engine::Component& c) { return c.GetComponent<engine::Rigidbody2D>(); };
        if (const auto* ball = engine::FindObjectOfType<PlayerController>()) {
            s.ball = ball->transform().position();
            s.ballVelocity = body(*ball)->velocity();
        }
        // With two balls on the field, `mine` decides which half of the sample each one fills.
        for (const auto* ball : engine::FindObjectsOfType<MultiplayerPlayer>()) {
            glm::vec3& position = ball->mine ? s.ball : s.opponent;
            glm::vec2& velocity = ball->mine ? s.ballVelocity : s.opponentVelocity;
            position = ball->transform().position();
            velocity = body(*ball)->velocity();
        }
        return s;
    }

    // Empty until StartLevel creates it, so nothing may step frames before that call.
    std::optional<testing_support::Harness> harness_;
};

// Long against the one-second step of the clock: a clock that kept running under a cover would be
// about ten seconds off.
constexpr double kCovered = 10.0;
constexpr double kAfter = 2.5;  // mid-second: a clock that lost or gained a fraction shows it

TEST_F(PauseUnderPopupsTest, EveryCoverHoldsTheLevelStillAndPlayGoesOnAsIfItHadNotBeenOpen) {
    for (GameMode mode : {GameMode::Timer, GameMode::Versus}) {
        const int level = SecondLevelOf(mode);
        ASSERT_GE(level, 0);
        // Unpaused, the level after kAfter seconds.
        StartLevel(level);
        // The reference run plays 2.5 seconds straight through. A covered run spends 10 more
        // seconds under its pop-up, yet must arrive at this same sample.
        harness_->Advance(kAfter);
        const Sample expected = Take();

        for (const Cover& cover : Covers(mode)) {
            SCOPED_TRACE(std::string(kGameModeNames.Name(mode)) + ", " + cover.name);
            // Each cover gets a fresh level, so a difference left by one cannot carry over into
            // the next.
            StartLevel(level);
            const Sample before = Take();
            cover.open();
            EXPECT_TRUE(GameModeBase::IsGamePaused());
            harness_->Advance(kCovered);
            ExpectSame(Take(), before, "under the cover", false);
            cover.close();
            EXPECT_FALSE(GameModeBase::IsGamePaused());
            harness_->Advance(kAfter);
            ExpectSame(Take(), expected, "after the cover");
        }
    }
}

TEST_F(PauseUnderPopupsTest, TwoCoversKeepTheGamePausedUntilBothAreGone) {
    StartLevel(SecondLevelOf(GameMode::Timer));
    const Sample before = Take();
    // Two separate screens now hold the pause: this quit message and the explanation opened over
    // it.
    PlayMessage()->Setup(static_cast<int>(MessageType::quit));
    Message_Screen& explanation = FromTemplate<Message_Screen>(TutorialTemplates::TimerPopup);
    explanation.Open();
    explanation.Open();  // opening an open pop-up again holds no second pause
    harness_->Advance(2.0);
    explanation.ConfirmButton->Press();
    harness_->Advance(3.0);
    ExpectSame(Take(), before, "with the quit message still open", false);
    explanation.Close();  // closing a closed pop-up lets go of nothing
    EXPECT_TRUE(GameModeBase::IsGamePaused());
    PlayMessage()->Close();
    EXPECT_FALSE(GameModeBase::IsGamePaused());
    harness_->Advance(1.0);
    // The two covered waits, 2 and 3 seconds, must cost nothing; only the last second, played with
    // both screens gone, counts.
    EXPECT_EQ(Take().clock, before.clock - 1) << "a second of play is a second off the clock";
}

TEST_F(PauseUnderPopupsTest, AnOfferWaitsForAnOpenPopupAndForTheDragAndTheLaunchStillFlies) {
    // Frames shorter than a physics step: a frame may pass with no step.
    StartLevel(SecondLevelOf(GameMode::Timer), 1.0f / 144.0f);
    auto* offer = Game::Ui()->Popups().Get<RewardedAd_Screen>();
    // The offer's canvas group blocking raycasts is taken as the sign that it is open, as opposed
    // to merely waiting.
    const auto offerOpen = [offer] { return offer->GetComponent<engine::ui::CanvasGroup>()->blocksRaycasts; };

    // Under the quit message the offer waits, and opens when the message is closed.
    PlayMessage()->Setup(static_cast<int>(MessageType::quit));
    GameModeBase::OnWarning.Raise();
    harness_->Advance(1.0);
    EXPECT_TRUE(offer->offerWaiting());
    EXPECT_FALSE(offerOpen());
    PlayMessage()->Close();
    harness_->Advance(0.1);
    EXPECT_TRUE(offerOpen());
    EXPECT_TRUE(GameModeBase::IsGamePaused());
    offer->Close();
    EXPECT_FALSE(GameModeBase::IsGamePaused());

    // During a drag it waits for the release; the launch flies before the offer holds the ball.
    Controls* controls = engine::FindObjectOfType<Controls>();
    // StartLevel has already launched the ball, so it is put back first; the drag below needs a
    // ball that has not been shot.
    controls->ResetBall();
    harness_->Advance(0.5);
    ASSERT_FALSE(controls->hasShotBall);
    const engine::Camera* cam = engine::Camera::main();
    const glm::vec3 start = engine::FindObjectOfType<PlayerController>()->transform().position();
    const auto screen = [cam](glm::vec3 world) { return glm::vec2(cam->WorldToScreenPoint(world)); };
    const auto send = [](engine::PointerEvent::Phase phase, glm::vec2 position) {
        engine::PointerEvent event;
        event.pointerId = 0;
        event.phase = phase;
        event.position = position;
        engine::Input::InjectPointer(event);
        // Input is processed after each injected event, so down, move and up are handled one at a
        // time in the order sent.
        engine::InputSystem::Instance().ProcessInput();
    };
    // From the middle of the screen, where nothing of the HUD lies.
    const glm::vec2 from(engine::Screen::width * 0.5f, engine::Screen::height * 0.5f);
    // The drag is the screen-space equivalent of 1 unit right and 4 up from the ball. Only this
    // offset is applied to the screen centre, so the finger need not start on the ball.
    const glm::vec2 to = from + screen(start + glm::vec3(1.0f, 4.0f, 0.0f)) - screen(start);
    send(engine::PointerEvent::Phase::Down, from);
    // A tenth of the way is enough to begin aiming while the pointer stays down, which leaves the
    // drag open when the offer is raised.
    send(engine::PointerEvent::Phase::Move, from + (to - from) * 0.1f);
    harness_->Frame();
    ASSERT_TRUE(controls->aiming());
    GameModeBase::OnWarning.Raise();
    harness_->Advance(1.0);
    EXPECT_FALSE(GameModeBase::IsGamePaused()) << "the drag is not interrupted";
    send(engine::PointerEvent::Phase::Move, to);
    send(engine::PointerEvent::Phase::Up, to);
    harness_->Frame();
    ASSERT_TRUE(controls->hasShotBall) << "the drag launched";
    harness_->Advance(0.2);
    EXPECT_TRUE(offerOpen());
    EXPECT_TRUE(GameModeBase::IsGamePaused());
    offer->Close();
    harness_->Advance(0.2);
    // The ball has to be more than one unit above its start after just two short stretches of 0.2
    // seconds, one before and one after the offer closes. A launch speed dropped by the pause
    // would leave it short.
    EXPECT_GT(Take().ball.y, start.y + 1.0f) << "the launch was not lost to the pause";
}

}  // namespace
}  // namespace quobble

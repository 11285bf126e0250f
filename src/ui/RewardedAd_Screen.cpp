/*
 * Turns a game-mode warning into an offer and the offer into a reward. A warning starts
 * WaitToOffer, which opens the pop-up once the game is neither paused nor being aimed; Open and
 * Close hold and release a pause under this object's own key. Confirming asks for the video, whose
 * callback raises the reward and closes. _offerWaiting marks a running wait, so that repeated
 * warnings do not stack and a completed level can cancel it.
 */
#include "ui/RewardedAd_Screen.h"

#include <algorithm>

#include "core/CurrentGame.h"
#include "core/Game.h"
#include "core/GameMode.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "modes/GameModeBase.h"
#include "playfield/Controls.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"

namespace quobble {
namespace {

// Replaces the first "{0}"; a text without one, such as the star offer, comes back unchanged.
std::string WithAmount(std::string text, int amount) {
    const auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(amount));
    return text;
}

}  // namespace

void RewardedAd_Screen::Awake() { OnRewardReceived.Renew(); }

void RewardedAd_Screen::Start() { Init(); }

void RewardedAd_Screen::OnDestroy() {
    BasePopup::OnDestroy();
    OnRewardReceived.RemoveAll();
    // These channels are static and can outlast the screen, so its handlers must leave them before
    // it is gone.
    GameModeBase::OnWarning.Remove(this, &RewardedAd_Screen::OfferWhenFree);
    GameModeBase::OnLevelCompleted.Remove(this, &RewardedAd_Screen::DropWaitingOffer);
}

void RewardedAd_Screen::Init() {
    if (inited()) return;  // a warning before the first frame opened it already
    BasePopup::Init();
    GameModeBase::OnWarning.Add(this, &RewardedAd_Screen::OfferWhenFree);
    GameModeBase::OnLevelCompleted.Add(this, &RewardedAd_Screen::DropWaitingOffer);
    CurrentGame = &Game::CurrentGame();
    _controls = engine::FindObjectOfType<Controls>();
}

void RewardedAd_Screen::OfferWhenFree() {
    if (_offerWaiting) return;
    _offerWaiting = true;
    StartRoutine(WaitToOffer());
}

bool RewardedAd_Screen::Blocked() const {
    const Controls* controls = _controls.Get();
    return GameModeBase::IsGamePaused() || (controls && controls->aiming());
}

// The offer opens only after a check that finds nothing in the way and no wait just ended. Once a
// block lifts, two physics steps pass (0.04 s at a step of 0.02 s) and the check is made again, so
// a new drag or pause in that gap sends it back to waiting.
engine::Routine RewardedAd_Screen::WaitToOffer() {
    bool waited = false;
    for (;;) {
        if (Blocked()) {
            waited = true;
            co_await engine::NextFrame();
        } else if (waited) {
            // A launch at the end of the drag takes its physics steps before the pause holds the ball.
            waited = false;
            co_await engine::Wait(2 * engine::Time::fixedDeltaTime);
        } else {
            break;
        }
    }
    // Cleared before opening: from here a completed level no longer stops this screen's routines.
    _offerWaiting = false;
    Open();
}

void RewardedAd_Screen::DropWaitingOffer() {
    // StopAllRoutines ends whatever this component runs, so it is used only while an offer waits.
    if (!_offerWaiting) return;
    _offerWaiting = false;
    StopAllRoutines();
}

void RewardedAd_Screen::Open() {
    BasePopup::Open();
    Setup();
    GameModeBase::HoldPause(this);
    if (CurrentGame) Game::Analytics().SendWarningWindowOpened(std::string(kGameModeNames.Name(CurrentGame->LevelData.gamemode)));
}

void RewardedAd_Screen::Setup() {
    if (!CurrentGame) return;
    const auto show = [this](size_t picture) {
        if (auto* graphic = DescriptionGraphic[picture].Get()) graphic->SetActive(true);
    };
    std::string text;
    switch (CurrentGame->LevelData.gamemode) {
        case GameMode::Lives:
            text = "YOU LOST THE LAST LIFE\nWATCH A VIDEO AND GET {0} EXTRA LIVES?";
            show(0);
            break;
        case GameMode::Challenge:
            text = "ONE MORE STAR TO FINISH\nGET IT SAFE WATCHING A VIDEO?";
            show(1);
            break;
        case GameMode::Timer:
            text = "5 SECONDS LEFT!\nADD {0} SECONDS WATCHING A VIDEO?";
            show(2);
            if (auto* seconds = TimerGraphicText.Get()) seconds->SetText(std::to_string(GetRewardAmount()));
            break;
        default:
            return;  // the versus mode makes no offer
    }
    if (auto* description = DescriptionText.Get()) description->SetText(WithAmount(text, GetRewardAmount()));
}

void RewardedAd_Screen::Close() {
    BasePopup::Close();
    // Raised while this screen's pause is still held, so the mode decides before the hold is
    // released. It is raised after a granted reward too.
    GameModeBase::OnWarningIgnored.Raise();
    GameModeBase::ReleasePause(this);
}

void RewardedAd_Screen::OnClick() {
    AdsManager* ads = AdsManager::instance.Get();
    if (!ads) {
        engine::LogError("RewardedAd_Screen: there is no AdsManager to show the video");
        return;
    }
    const GameMode mode = CurrentGame ? CurrentGame->LevelData.gamemode : GameMode::Lives;
    // The reward can arrive after the scene has gone; then there is nobody to give it to.
    ads->ShowRewarded([screen = engine::Ref<RewardedAd_Screen>(this)] {
        if (auto* live = screen.Get()) live->ReceiveReward();
    }, "Warning_" + std::string(kGameModeNames.Name(mode)));
}

void RewardedAd_Screen::ReceiveReward() {
    // The reward goes out before Close raises OnWarningIgnored, so listeners have it by the time
    // the mode decides.
    OnRewardReceived.Raise(GetRewardAmount());
    Close();
}

int RewardedAd_Screen::GetRewardAmount() const {
    if (!CurrentGame) return 0;
    // The size is cast first so that the subtraction is signed; a round past the last set gives a
    // negative number, which the clamps lift to their minimum. With 2 rounds remaining, Lives
    // gives 2 and Timer 10; with 6, Lives gives 5 and Timer 15.
    const int remaining = static_cast<int>(CurrentGame->LevelsSetData.size()) - CurrentGame->CurrentRound;
    switch (CurrentGame->LevelData.gamemode) {
        case GameMode::Lives: return std::clamp(remaining, 2, 5);
        case GameMode::Timer: return std::clamp(remaining * 5, 5, 15);
        case GameMode::Challenge: return 1;
        default: return 0;
    }
}

}  // namespace quobble

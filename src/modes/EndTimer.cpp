/*
 * Turns ball arrivals into either the next round or the end of the level. Both arrival channels
 * meet in PlayerEntered, where the first arrival starts a countdown routine and the second stops
 * it and raises the round count. A count that runs out goes through EndGame, which raises the
 * level result; arrivals after that are ignored.
 */
#include "modes/EndTimer.h"

#include <string>

#include "core/CurrentGame.h"
#include "core/Game.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "modes/GameModeBase.h"
#include "modes/MultiplayerPlayer.h"
#include "modes/VersusMode.h"

namespace quobble {

void EndTimer::Awake() { VersusMode::OnModeSetup.Add(this, &EndTimer::Initialize); }

void EndTimer::Initialize() {
    GameModeBase::OnPlayerHitEnd.Add(this, [this] { PlayerEntered(true); });
    VersusMode::OnOpponentHitEnd.Add(this, [this] { PlayerEntered(false); });
    GameModeBase::PauseTimersWithGame(*this);
    GameModeBase::PauseClipsWithGame(&gameObject());
}

void EndTimer::PlayerEntered(bool mine) {
    if (gameEnded) return;
    // Must be set before StartCountDown, which picks the colour and caption by it; EndGame later
    // sends it as the result.
    mineEntered = mine;
    if (onePlayerIn) {
        Reset();
        round += 1;
    } else {
        StartCountDown();
        onePlayerIn = true;
    }
}

void EndTimer::StartCountDown() {
    if (auto* widget = timerObject.Get()) widget->SetActive(true);
    if (auto* animation = GetComponent<engine::Animation>()) animation->Play(TimerOutClip);
    ShowWhoLeads();
    StartRoutine(CountDown());
}

void EndTimer::ShowWhoLeads() {
    if (auto* ball = leaderBall.Get()) ball->color = mineEntered ? MultiplayerPlayer::MineColor : MultiplayerPlayer::OtherColor;
    if (auto* text = caption.Get()) {
        text->SetText(mineEntered ? PlayerLeadsCaption : OpponentLeadsCaption);
        text->gameObject().SetActive(true);
        StartRoutine(HideCaption());
    }
}

engine::Routine EndTimer::HideCaption() {
    co_await engine::Wait(CaptionTime);
    if (auto* text = caption.Get()) text->gameObject().SetActive(false);
}

// Each step lowers the number, shows it, then waits. With a limit of 10 and round at 1 the count
// starts from 8, shows 7 down to 0 and lasts seven seconds, as no wait follows the 0. A start of
// zero or less skips the loop and ends the game at once.
engine::Routine EndTimer::CountDown() {
    int timer = Game::CurrentGame().LevelData.limit - 2 * round;
    while (timer > 0) {
        timer -= 1;
        if (auto* text = timerText.Get()) text->SetText(std::to_string(timer));
        if (auto* tick = tickSound.Get()) tick->Play();
        if (timer != 0) co_await engine::Wait(1.0f);
    }
    EndGame();
}

void EndTimer::EndGame() {
    // Reset clears mineEntered, so the result has to go out first.
    GameModeBase::OnLevelResult.Raise(mineEntered);
    gameEnded = true;
    Reset();
}

void EndTimer::Reset() {
    StopAllRoutines();
    onePlayerIn = false;
    mineEntered = false;
    if (auto* widget = timerObject.Get()) widget->SetActive(false);
}

}  // namespace quobble

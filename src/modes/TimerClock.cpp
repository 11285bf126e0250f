/*
 * Runs the level countdown from one integer of seconds that the tick lowers and a count-up raises.
 * The mode's set-up event leads to Initialize, which starts the tick and subscribes to won rounds,
 * ad rewards and pauses. Both ways of changing the count go through SetFont, which redraws the
 * text and, at zero, ends the countdown through ApplyFont. IncreaseTimer stops the tick while it
 * counts up and restarts it when done, unless the level has been completed.
 */
#include "modes/TimerClock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/CurrentGame.h"
#include "core/Game.h"
#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "modes/GameModeBase.h"
#include "ui/RewardedAd_Screen.h"
#include "modes/TimerMode.h"

namespace quobble {
namespace {

constexpr const char* kTick = "UpdateText";
constexpr int kWarningSeconds = 5;

const engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
const engine::Color kYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

std::string TimerClock::FormatSeconds(int seconds) {
    // Widened to long long because the absolute value of the smallest int does not fit an int. 75
    // becomes "075" and then "0:75"; the sign goes on last, so -5 gives "-0:05".
    std::string digits = std::to_string(std::abs(static_cast<long long>(seconds)));
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    digits.insert(digits.size() - 2, 1, ':');
    return seconds < 0 ? "-" + digits : digits;
}

void TimerClock::Awake() {
    TimerMode::OnModeSetup.Add(this, &TimerClock::Initialize);
    GameModeBase::OnLevelCompleted.Add(this, &TimerClock::LevelCompleted);
}

void TimerClock::Initialize() {
    if (auto* widget = Timer.Get()) widget->SetActive(true);
    _secondsRemaining = Game::CurrentGame().LevelData.limit;
    if (auto* display = text.Get()) display->SetText(std::to_string(_secondsRemaining));
    StartTick();
    if (auto* widget = Timer.Get()) anim = widget->GetComponent<engine::Animation>();
    GameModeBase::PauseClipsWithGame(Timer.Get());
    if (auto* addition = textAddition.Get()) addition->SetText("+" + FormatSeconds(TimeToAdd));

    // TimeToAdd is read when the round is won, while the "+0:05" label above is written once.
    // TimerMode empties this channel on a time-out, so a late goal adds nothing.
    GameModeBase::OnNextRound.Add(this, [this] { StartRoutine(IncreaseTimer(TimeToAdd)); });
    RewardedAd_Screen::OnRewardReceived.Add(this, &TimerClock::AddTime);
    GameModeBase::ListenToPause(this, &TimerClock::Pause);
}

void TimerClock::UpdateText() {
    _secondsRemaining -= 1;
    SetFont();
    CheckForWarning();
}

void TimerClock::SetFont() {
    // The last four seconds each have their own state, 5 to 10 share state 5 and anything above is
    // state 6. ApplyFont runs only on a change, so going from 9 to 8 only rewrites the text.
    const int state = _secondsRemaining <= 4 ? _secondsRemaining : (_secondsRemaining <= 10 ? 5 : 6);
    if (state != _currFontState) ApplyFont(state);
    if (auto* display = text.Get()) display->SetText(FormatSeconds(_secondsRemaining));
}

void TimerClock::ApplyFont(int state) {
    _currFontState = state;
    engine::ui::Text* display = text.Get();
    const auto style = [display](engine::Color colour, float scale) {
        if (!display) return;
        display->color = colour;
        display->transform().SetLocalScale(glm::vec3(scale));
    };
    switch (state) {
        case 0:
            style(kRed, 1.2f);
            // The tick stops before the event goes out, so listeners find the clock already at
            // rest.
            StopTick();
            OnTimerEnded.Raise();
            break;
        case 1: style(kRed, 1.15f); break;
        case 2: style(kRed, 1.1f); break;
        case 3: style(kRed, 1.05f); break;
        case 4: style(kRed, 1.0f); break;
        case 5: style(kYellow, 1.0f); break;
        case 6: style(kWhite, 0.9f); break;
        default: break;
    }
}

void TimerClock::CheckForWarning() {
    // Only the tick gets here, so a count-up from 3 to 8 passes five without a warning; ticking
    // back down to five raises the next one, up to the limit.
    if (_secondsRemaining == kWarningSeconds && _currentWarnings < _warningsLimit) {
        _currentWarnings += 1;
        GameModeBase::OnWarning.Raise();
    }
}

void TimerClock::Pause(bool pause) {
    // The tick and a count-up under way stand still and go on where they were: a pause neither
    // takes a second from the player nor gives one.
    PauseTimers(pause);
}

void TimerClock::AddTime(int amount) { StartRoutine(IncreaseTimer(amount)); }

engine::Routine TimerClock::IncreaseTimer(int amount) {
    StopTick();
    if (auto* bonus = anim.Get()) bonus->Play();
    co_await engine::Wait(0.2f);
    // Read after the wait; the tick is already stopped, so it takes no second in between.
    const int start = _secondsRemaining;
    float t = 0.0f;
    while (t < 1.0f) {
        t += 2.0f * engine::Time::deltaTime;
        // Halves round to even.
        _secondsRemaining = static_cast<int>(std::nearbyint(start + amount * std::min(t, 1.0f)));
        SetFont();
        co_await engine::NextFrame();
    }
    // Integer arithmetic sets the final count, independent of float rounding.
    _secondsRemaining = start + amount;
    SetFont();
    StartTick();
}

bool TimerClock::ticking() const { return IsInvoking(kTick); }

void TimerClock::StartTick() {
    if (_levelOver) return;
    InvokeRepeating(kTick, 1.0f, 1.0f, [this] { UpdateText(); });
}

void TimerClock::StopTick() { CancelInvoke(kTick); }

void TimerClock::LevelCompleted() {
    // A count-up under way would start the tick again when it ends.
    _levelOver = true;
    // Ends a running count-up; the flag also covers one started later, whose closing StartTick
    // then does nothing.
    StopAllRoutines();
    StopTick();
}

}  // namespace quobble

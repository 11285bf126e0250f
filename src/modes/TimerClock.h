#pragma once
#include <string>

#include "common/EventChannel.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Animation;
class GameObject;
}  // namespace engine
namespace engine::ui {
class Text;
}

namespace quobble {

// The countdown of a Timer level, on the HUD. It starts at the level's limit, loses a second per
// tick, gains TimeToAdd for every won round and the offer's seconds, grows redder and larger as the
// time runs short, offers extra seconds at five left and reports when it reaches zero.
class TimerClock : public engine::Component {
public:
    // The clock reached zero.
    static inline EventChannel<> OnTimerEnded;

    engine::Ref<engine::GameObject> Timer;  // the clock widget; its default clip presents a bonus
    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::ui::Text> textAddition;
    int TimeToAdd = 5;  // seconds for every won round

    // Seconds written with the pattern "0:00": at least three digits, a colon before the last two
    // (5 is 0:05, 125 is 1:25); the pattern does not turn seconds into minutes.
    static std::string FormatSeconds(int seconds);

    void Initialize();
    // The per-second tick.
    void UpdateText();
    void Pause(bool pause);
    void AddTime(int amount);
    // Stops the tick, presents the bonus and counts `amount` seconds up in half a second.
    engine::Routine IncreaseTimer(int amount);
    void SetFont();
    void ApplyFont(int state);
    void CheckForWarning();

    int secondsRemaining() const { return _secondsRemaining; }
    bool ticking() const;

    void Awake() override;

private:
    void StartTick();
    void StopTick();
    void LevelCompleted();

    int _secondsRemaining = 0;
    int _currFontState = 0;
    int _warningsLimit = 2;
    int _currentWarnings = 0;
    // The clock stands still for good once the level is over.
    bool _levelOver = false;
    engine::Ref<engine::Animation> anim;
};

}  // namespace quobble

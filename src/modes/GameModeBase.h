#pragma once
#include <functional>
#include <vector>

#include "common/EventChannel.h"

namespace engine {
class GameObject;
}

namespace quobble {

// The rules a level is played by. A mode is made by the play-scene set-up, subscribes to the
// shared channels below in its constructor and goes with the scene.
//
// The shared channels live for the whole process and are emptied by ClearEvents() when the play
// scene ends; the two flag channels are renewed by every StartLevel(), so their listeners must
// subscribe on their first frame, after the set-up has started the level.
class GameModeBase {
public:
    using GamePause = EventChannel<bool>;   // true = pause
    using GameResult = EventChannel<bool>;  // true = level won

    static inline EventChannel<> OnPlayerReset;
    static inline EventChannel<> OnPlayerHitEnd;
    static inline EventChannel<> OnNextRound;
    static inline EventChannel<> OnLevelCompleted;
    static inline EventChannel<> OnClearEvents;
    static inline EventChannel<> OnWarning;
    static inline EventChannel<> OnWarningIgnored;
    static inline GamePause OnGamePause;
    static inline GameResult OnLevelResult;

    // Whatever covers the field and waits for the player (a pop-up, a full-screen advertisement)
    // holds the game paused: OnGamePause says true when the first holder comes and false when the
    // last one lets go. Holding twice, or letting go of a pause one does not hold, changes nothing.
    static void HoldPause(const void* holder);
    static void ReleasePause(const void* holder);
    static bool IsGamePaused() { return !_pauseHolders.empty(); }
    // Subscribes to OnGamePause; a listener that comes while the game is paused hears it at once.
    template <class T>
    static void ListenToPause(T* owner, void (T::*member)(bool)) {
        OnGamePause.Add(owner, member);
        if (IsGamePaused()) (owner->*member)(true);
    }
    // The component's routines and timed calls stand still while the game is paused, from now on
    // and for as long as it lives (this does not go through OnGamePause, so it holds whenever the
    // component signs up).
    static void PauseTimersWithGame(engine::Component& component);
    // The same for the clips of the object's Animation, if it has one: they hold their pose.
    static void PauseClipsWithGame(const engine::GameObject* object);

    GameModeBase() = default;
    GameModeBase(const GameModeBase&) = delete;
    GameModeBase& operator=(const GameModeBase&) = delete;
    // Takes the mode's listeners off every channel, so nothing can call a mode that is gone.
    virtual ~GameModeBase();

    // Begins the level: renews the flag channels and listens for the result. Overrides call it first.
    virtual void StartLevel();
    // The current round is won.
    virtual void NextRound() = 0;
    // Puts the ball back for another try.
    virtual void PlayerReset() = 0;

    // Called by the play-scene set-up when the scene ends: every mode empties its own channels on
    // OnClearEvents, then the shared channels are emptied.
    void ClearEvents();

protected:
    // Every round of the level has been played.
    virtual bool IsLevelDone() const;
    // The round step of the story, challenge and timer modes: reports the round, counts it, and
    // ends the level after the last one or announces the next.
    void CompleteRound();

private:
    void FinishLevel(bool result);

    bool _levelFinished = false;

    static void PauseTimers(bool paused);

    static inline std::vector<const void*> _pauseHolders;
    static inline std::vector<engine::Ref<engine::Component>> _timersPausedWithGame;
};

}  // namespace quobble

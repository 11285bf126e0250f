#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine
namespace engine::ui {
class Text;
}

namespace quobble {

// The goal countdown of the Versus mode: the first ball in the ending starts it; the other ball
// arriving before it runs out sends both to the next set, with a countdown two seconds shorter;
// running out wins the level for the first ball's owner.
class EndTimer : public engine::Component {
public:
    static constexpr const char* TimerOutClip = "TimerOut";

    engine::Ref<engine::ui::Text> timerText;
    engine::Ref<engine::GameObject> timerObject;
    engine::Ref<engine::AudioSource> tickSound;

    bool onePlayerIn = false;
    bool mineEntered = false;
    bool gameEnded = false;
    int round = 0;  // rounds in which both balls arrived in time

    void Initialize();
    void Reset();
    void PlayerEntered(bool mine);
    void StartCountDown();
    engine::Routine CountDown();
    void EndGame();

    void Awake() override;
};

}  // namespace quobble

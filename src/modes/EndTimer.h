#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine
namespace engine::ui {
class Graphic;
class Text;
}  // namespace engine::ui

namespace quobble {

// The goal countdown of the Versus mode: the first ball in the ending starts it; the other ball
// arriving before it runs out sends both to the next set, with a countdown two seconds shorter;
// running out wins the level for the first ball's owner. The widget says what it counts: the
// first ball in beside the number, and a caption while the count starts.
class EndTimer : public engine::Component {
public:
    static constexpr const char* TimerOutClip = "TimerOut";
    static constexpr const char* OpponentLeadsCaption = "BEAT IT BEFORE 0";
    static constexpr const char* PlayerLeadsCaption = "HOLD THE LEAD UNTIL 0";
    static constexpr float CaptionTime = 2.5f;

    engine::Ref<engine::ui::Text> timerText;
    engine::Ref<engine::GameObject> timerObject;
    engine::Ref<engine::AudioSource> tickSound;
    engine::Ref<engine::ui::Graphic> leaderBall;  // tinted the first ball's colour; may be absent
    engine::Ref<engine::ui::Text> caption;        // may be absent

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

private:
    void ShowWhoLeads();
    engine::Routine HideCaption();
};

}  // namespace quobble

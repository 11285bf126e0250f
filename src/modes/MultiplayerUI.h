#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
}

namespace quobble {

// The Versus round screen: "ROUND n" as every set appears, and a seconds window for the widgets
// that drive it.
class MultiplayerUI : public engine::Component {
public:
    engine::Ref<engine::ui::Text> timerText;
    engine::Ref<engine::ui::Text> roundText;
    engine::Ref<engine::GameObject> timerWindow;
    engine::Ref<engine::GameObject> roundScreen;  // with an Animation whose default clip announces the round
    int round = 0;                                // rounds completed in this level

    void Initialize();
    void OnStartRound();
    void UpdateTimerText(float second);
    void OnStartTimer();
    void OnTimerDone();
    void OnQuit();

    void Awake() override;

private:
    void OnLevelDone();
};

}  // namespace quobble

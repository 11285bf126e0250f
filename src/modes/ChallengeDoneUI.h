#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
}

namespace quobble {

class CurrentGame;

// The panel between the rounds of a Challenge level: the number of the challenge coming up and the
// coins the won one paid, with Next (close the panel while the next set is built) and Home.
class ChallengeDoneUI : public engine::Component {
public:
    // Its default clip shows it; "ChScreenOut" takes it away.
    engine::Ref<engine::GameObject> _challengeCompleted;
    engine::Ref<engine::GameObject> _challengeHomeButton;
    engine::Ref<engine::GameObject> _challengeNextButton;
    engine::Ref<engine::ui::Text> _coinsTextChallengeEnd;  // carries the count's clip
    engine::Ref<engine::ui::Text> _challengeNumberText;

    void OnClick_NextChallenge();
    void OnClick_LoadHome();

    void Awake() override;

private:
    void Initialize();
    void OnLevelDone();
    engine::Routine GiveChallengeCoins();

    CurrentGame* CurrentLevel = nullptr;
};

}  // namespace quobble

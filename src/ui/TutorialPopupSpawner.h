#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
struct Template;
}

namespace quobble {

// Opens a game mode's explanation when the level being started is the first of its mode (for
// Challenge: the first that asks for two goals in a row or more), on every start of that level.
class TutorialPopupSpawner : public engine::Component {
public:
    static constexpr int NoneFound = 999;

    // Message_Screen templates, shown with the texts and message type they carry.
    const engine::Template* livesTutorialPopup = nullptr;
    const engine::Template* challengeTutorialPopup = nullptr;
    const engine::Template* versusTutorialPopup = nullptr;
    const engine::Template* timerTutorialPopup = nullptr;
    const engine::Template* resetTutorialPopup = nullptr;
    engine::Ref<engine::GameObject> root;

    void Start() override;
    // The current level's mode explanation, or nullptr when the level is not its mode's first.
    const engine::Template* GameModeTutorialPopup() const;
};

}  // namespace quobble

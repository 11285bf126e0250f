#pragma once
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Text;
}

namespace quobble {

class CurrentGame;

// Leads the player once through home-screen buttons: a copy of the next button lies on top of
// everything with the finger on it, and pressing the copy does what the button does and moves on.
// Done for good once the last one is pressed (preference "MenuTutorial" = 1).
class MenuTutorial : public engine::Component {
public:
    static constexpr const char* DoneKey = "MenuTutorial";

    CurrentGame* currentGame = nullptr;
    engine::Ref<engine::GameObject> Finger;
    engine::Ref<engine::GameObject> ParentCanvas;
    std::vector<engine::Ref<engine::GameObject>> TutorialButons;
    // A short word for each button, shown by the finger (a child of it) on the side of the screen's
    // middle and kept on screen; an empty or missing one shows none.
    engine::Ref<engine::ui::Text> Caption;
    std::vector<std::string> Captions;
    float captionGap = 170.0f;  // canvas units from the fingertip to the caption's middle
    // The pointing hand, a child of Finger whose pivot is its fingertip; it hangs below the tip,
    // at handOffset from the button's middle. For a button in the lower half of the screen it is
    // turned over, above the button and pointing down, so that it stays on the screen.
    engine::Ref<engine::GameObject> Hand;
    glm::vec2 handOffset{0.0f};

    void InitializeTutorial();
    void NextStep();
    void CreateClone();
    bool IsFinalStep() const;
    // The copy the finger points at, while a step is shown.
    engine::GameObject* CurrentButton() const { return _previousButton.Get(); }

private:
    void ShowCaption(int step);
    void PlaceHand();
    bool FingerLow() const;

    engine::Ref<engine::GameObject> _previousButton;
    int _currentStep = 0;
};

}  // namespace quobble

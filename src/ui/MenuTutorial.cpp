#include "ui/MenuTutorial.h"

#include "common/PreferenceStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace quobble {

void MenuTutorial::InitializeTutorial() {
    if (PreferenceStore::Shared().GetInt(DoneKey) != 0) return;
    // A new home scene starts again from the first button.
    _currentStep = 0;
    gameObject().SetActive(true);
    NextStep();
}

void MenuTutorial::NextStep() {
    if (auto* previous = _previousButton.Get()) engine::Destroy(*previous);
    _previousButton = {};
    // A button gone with its screen is skipped rather than leaving the player stuck.
    while (!IsFinalStep() && !TutorialButons[static_cast<size_t>(_currentStep)]) {
        engine::LogWarning("MenuTutorial: step " + std::to_string(_currentStep) + " has no button");
        ++_currentStep;
    }
    if (IsFinalStep()) {
        gameObject().SetActive(false);
        PreferenceStore::Shared().SetInt(DoneKey, 1);
        return;
    }
    CreateClone();
    engine::GameObject& copy = *_previousButton;
    if (auto* finger = Finger.Get()) finger->transform().SetPosition(copy.transform().position());
    if (auto* button = copy.GetComponent<engine::ui::Button>())
        button->onClick.AddListener([this] { NextStep(); }, this);
    ++_currentStep;
}

void MenuTutorial::CreateClone() {
    engine::GameObject& source = *TutorialButons[static_cast<size_t>(_currentStep)];
    engine::Transform* parent = ParentCanvas ? &ParentCanvas->transform() : nullptr;
    engine::GameObject& copy = engine::Instantiate(source, parent);
    _previousButton = &copy;
    auto* copyRect = copy.GetComponent<engine::ui::RectTransform>();
    auto* sourceRect = source.GetComponent<engine::ui::RectTransform>();
    if (copyRect && sourceRect) {
        copyRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        copyRect->SetSizeDelta(sourceRect->rect().size());
    }
    copy.transform().SetPosition(source.transform().position());
}

bool MenuTutorial::IsFinalStep() const { return _currentStep >= static_cast<int>(TutorialButons.size()); }

}  // namespace quobble

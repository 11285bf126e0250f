/*
 * Walks through TutorialButons by laying a clone of one button at a time under ParentCanvas.
 * InitializeTutorial shows the first step, and the click listener on the clone calls NextStep
 * again, which destroys that clone, skips empty entries and shows the next button. Past the last
 * entry it hides the object and stores DoneKey, which keeps InitializeTutorial from starting over.
 * Within a step the order matters: the finger is placed from the clone, then hand and caption from
 * the finger.
 */
#include "ui/MenuTutorial.h"

#include <algorithm>
#include <cmath>

#include "common/PreferenceStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace quobble {

void MenuTutorial::InitializeTutorial() {
    if (PreferenceStore::Shared().GetInt(DoneKey) != 0) return;
    // A new home scene starts again from the first button.
    _currentStep = 0;
    // Comes before NextStep, which switches the object off again when there is no button left to
    // show.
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
    PlaceHand();
    ShowCaption(_currentStep);
    if (auto* button = copy.GetComponent<engine::ui::Button>())
        button->onClick.AddListener([this] { NextStep(); }, this);
    // From here on _currentStep is the index of the next button: with three buttons it is 3 while
    // the last one is shown, so that click finds IsFinalStep true.
    ++_currentStep;
}

bool MenuTutorial::FingerLow() const {
    return Finger && Finger->transform().position().y < 0.5f * static_cast<float>(engine::Screen::height);
}

void MenuTutorial::PlaceHand() {
    engine::GameObject* hand = Hand.Get();
    if (!hand) return;
    const bool low = FingerLow();
    hand->transform().SetLocalScale({1.0f, low ? -1.0f : 1.0f, 1.0f});
    // Only y is mirrored, to match the flipped scale: an offset of (20, -90) becomes (20, 90) for
    // a low finger.
    const glm::vec2 at = low ? glm::vec2(handOffset.x, -handOffset.y) : handOffset;
    if (auto* rect = hand->GetComponent<engine::ui::RectTransform>()) rect->SetAnchoredPosition(at);
}

void MenuTutorial::ShowCaption(int step) {
    engine::ui::Text* caption = Caption.Get();
    if (!caption) return;
    const std::string text = step < static_cast<int>(Captions.size()) ? Captions[static_cast<size_t>(step)] : "";
    caption->gameObject().SetActive(!text.empty());
    if (text.empty()) return;
    caption->SetText(text);
    // Towards the screen's middle from the button, so it never runs off the top or the bottom; for
    // a low button the hand is on that side too, and the caption goes beyond it.
    const bool low = FingerLow();
    // With a gap of 170 and a hand offset of -90, a low button's caption sits at 170 + 180 = 350
    // and a high one's at -170.
    const float beyondHand = Hand ? 2.0f * std::abs(handOffset.y) : 0.0f;
    engine::Transform& t = caption->transform();
    t.SetLocalPosition({0.0f, low ? captionGap + beyondHand : -captionGap, 0.0f});
    // And sideways back onto the screen (world space is the screen's pixels).
    auto* rect = caption->gameObject().GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    float left = 1e9f, right = -1e9f;
    for (const glm::vec3& corner : rect->GetWorldCorners()) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
    }
    // On a screen 1000 pixels wide the margin is 20: a left edge at -30 shifts the caption by 50,
    // a right edge at 1010 by -30.
    const float width = static_cast<float>(engine::Screen::width), margin = 0.02f * width;
    float shift = 0.0f;
    if (left < margin) shift = margin - left;
    else if (right > width - margin) shift = width - margin - right;
    t.SetPosition(t.position() + glm::vec3(shift, 0.0f, 0.0f));
}

void MenuTutorial::CreateClone() {
    engine::GameObject& source = *TutorialButons[static_cast<size_t>(_currentStep)];
    engine::Transform* parent = ParentCanvas ? &ParentCanvas->transform() : nullptr;
    engine::GameObject& copy = engine::Instantiate(source, parent);
    _previousButton = &copy;
    auto* copyRect = copy.GetComponent<engine::ui::RectTransform>();
    auto* sourceRect = source.GetComponent<engine::ui::RectTransform>();
    if (copyRect && sourceRect) {
        // With both anchors on one point the size delta is the full size, so the copy gets the
        // source's size whatever its new parent measures.
        copyRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        copyRect->SetSizeDelta(sourceRect->rect().size());
    }
    copy.transform().SetPosition(source.transform().position());
}

bool MenuTutorial::IsFinalStep() const { return _currentStep >= static_cast<int>(TutorialButons.size()); }

}  // namespace quobble

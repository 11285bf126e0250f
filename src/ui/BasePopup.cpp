/*
 * Opens and closes a pop-up by starting a clip and switching touch handling on its canvas group.
 * The components are looked up on the first Open and reused afterwards.
 */
#include "ui/BasePopup.h"

#include "engine/animation/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "modes/GameModeBase.h"

namespace quobble {

void BasePopup::Init() {
    _canvasGroup = GetComponent<engine::ui::CanvasGroup>();
    _animation = GetComponent<engine::Animation>();
    // Through the virtual, so a derived pop-up's OnClick runs.
    if (auto* button = ConfirmButton.Get()) button->onClick.AddListener([this] { OnClick(); }, this);
    _inited = true;
}

void BasePopup::Open() {
    // A derived Init has to call the base one: without _inited set, each Open would run Init
    // again, and the components used below would stay unset.
    if (!_inited) Init();
    if (auto* animated = AnimedButton.Get()) animated->Play();
    if (auto* animation = _animation.Get()) animation->Play("ScreenIn");
    if (auto* group = _canvasGroup.Get()) group->blocksRaycasts = true;
}

void BasePopup::Close() {
    if (auto* animated = AnimedButton.Get()) animated->Stop();
    if (auto* animation = _animation.Get()) animation->Play("ScreenOut");
    if (auto* group = _canvasGroup.Get()) group->blocksRaycasts = false;
}

void BasePopup::OnDestroy() { GameModeBase::ReleasePause(this); }

}  // namespace quobble

#include "ui/BasePopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/Clips.h"

namespace quobble {

void BasePopup::Init() {
    _canvasGroup = GetComponent<engine::ui::CanvasGroup>();
    _animation = Clips::On(gameObject());
    // Through the virtual, so a derived pop-up's OnClick runs.
    if (auto* button = ConfirmButton.Get()) button->onClick.AddListener([this] { OnClick(); }, this);
    _inited = true;
}

void BasePopup::Open() {
    if (!_inited) Init();
    Clips::Play(AnimedButton.Get());
    Clips::Play(_animation.Get(), "ScreenIn");
    if (auto* group = _canvasGroup.Get()) group->blocksRaycasts = true;
}

void BasePopup::Close() {
    Clips::Stop(AnimedButton.Get());
    Clips::Play(_animation.Get(), "ScreenOut");
    if (auto* group = _canvasGroup.Get()) group->blocksRaycasts = false;
}

}  // namespace quobble

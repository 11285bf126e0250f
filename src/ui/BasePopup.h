#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animation;
}
namespace engine::ui {
class Text;
class Button;
class CanvasGroup;
}  // namespace engine::ui

namespace quobble {

// Base of every pop-up. The pop-up's object carries an Animation with the clips "ScreenIn" and
// "ScreenOut" and a CanvasGroup; the clips alone decide what the player sees, and the group catches
// touches exactly between an Open() and the next Close().
class BasePopup : public engine::Component {
public:
    engine::Ref<engine::ui::Text> TitleText;
    engine::Ref<engine::ui::Text> DescriptionText;
    engine::Ref<engine::ui::Text> ButtonText;
    engine::Ref<engine::ui::Button> ConfirmButton;    // may be absent; its click calls OnClick()
    engine::Ref<engine::Animation> AnimedButton;  // may be absent; played while the pop-up is open

    virtual void Init();
    virtual void Open();
    virtual void Close();
    virtual void OnClick() {}

    // A pop-up that goes while it holds the game paused lets go of the pause.
    void OnDestroy() override;

    bool inited() const { return _inited; }

protected:
    engine::Ref<engine::Animation> _animation;
    engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
    bool _inited = false;
};

}  // namespace quobble

#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

// A one-line text entry. A click focuses it; typed text (EventSystem::SubmitText) goes in,
// Backspace removes the last character, Enter or a click elsewhere ends the edit. IntegerNumber
// accepts digits and a leading minus only.
class InputField : public Cloneable<InputField, Selectable>, public IPointerClickHandler {
public:
    enum class ContentType { Standard, IntegerNumber };

    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // 0: none
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;  // shown while the text is empty
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    bool isFocused() const { return focused_; }

    void OnPointerClick(PointerEventData& data) override;
    void LateUpdate() override;

    // Called by the EventSystem while focused.
    void AppendText(const std::string& utf8);
    void Backspace();
    void EndEdit();

private:
    friend class EventSystem;
    std::string Filter(const std::string& utf8) const;
    std::string text_;
    bool focused_ = false;
};

}  // namespace engine::ui

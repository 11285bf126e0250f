/*
 * Edits a UTF-8 string and reports changes through events. Typed text is filtered, cut to the
 * limit and passed to SetText, where the change event is raised; LateUpdate then copies the text
 * and caret to the display. The focus flag counts only while the EventSystem also names this
 * field.
 */
#include "engine/ui/InputField.h"

#include <cctype>

#include "engine/core/Time.h"
#include "engine/text/RichText.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

std::string InputField::Filter(const std::string& utf8) const {
    if (contentType == ContentType::Standard) return utf8;
    // On an empty field "-1a-2" gives "-12"; on a field holding "5", "-3" gives "3".
    std::string out;
    bool hasMinus = !text_.empty() && text_.front() == '-';
    for (char c : utf8) {
        if (std::isdigit(static_cast<unsigned char>(c))) out.push_back(c);
        else if (c == '-' && text_.empty() && out.empty() && !hasMinus) {
            out.push_back(c);
            hasMinus = true;
        }
    }
    return out;
}

void InputField::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    onValueChanged.Invoke(text_);
}

void InputField::AppendText(const std::string& utf8) {
    std::u32string current = DecodeUtf8(text_);
    std::u32string added = DecodeUtf8(Filter(utf8));
    // The limit counts decoded code points, not bytes: with a limit of 5 and 3 present, 4 new ones
    // are cut to 2.
    if (characterLimit > 0 && current.size() + added.size() > static_cast<size_t>(characterLimit))
        added.resize(current.size() >= static_cast<size_t>(characterLimit) ? 0 : characterLimit - current.size());
    if (added.empty()) return;
    SetText(EncodeUtf8(current + added));
}

void InputField::Backspace() {
    std::u32string current = DecodeUtf8(text_);
    if (current.empty()) return;
    current.pop_back();
    SetText(EncodeUtf8(current));
}

void InputField::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) EventSystem::Instance().SetFocus(this);
}

void InputField::EndEdit() {
    if (!focused_) return;
    // Cleared before SetFocus, which calls EndEdit again; the guard above then returns and
    // onEndEdit fires once.
    focused_ = false;
    if (EventSystem::Instance().focused() == this) EventSystem::Instance().SetFocus(nullptr);
    onEndEdit.Invoke(text_);
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    focused_ = focused_ && EventSystem::Instance().focused() == this;
    // A caret blinking twice a second while editing.
    const bool caret = focused_ && static_cast<int64_t>(Time::unscaledTime * 2) % 2 == 0;
    if (Text* t = textComponent.Get()) {
        t->richText = false;  // what the player types is shown as typed
        t->SetText(text_ + (caret ? "|" : ""));
    }
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty() && !focused_);
}

}  // namespace engine::ui

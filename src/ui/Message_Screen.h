#pragma once
#include <functional>
#include <string>

#include "ui/BasePopup.h"
#include "ui/MessageType.h"

namespace quobble {

// The general message box: a preset per MessageType, or free texts. The confirm button acts by the
// type shown last (set on the template for pop-ups opened without a Setup). The game is paused
// while it is open.
class Message_Screen : public BasePopup {
public:
    MessageType _currentMessage = MessageType::none;

    // Shows preset msg (0..5 write the preset's texts; any other value keeps the texts) and opens.
    void Setup(int msg);
    // Free texts; the button then just closes the pop-up.
    void Setup(const std::string& title, const std::string& message, const std::string& button, bool open);
    // Free texts whose button runs `onConfirm` after closing; the close button only closes.
    void Confirm(const std::string& title, const std::string& message, const std::string& button,
                 std::function<void()> onConfirm);

    // A message waits for an answer with the game paused behind it.
    void Open() override;
    void Close() override;
    void OnClick() override;

private:
    std::function<void()> _onConfirm;
};

}  // namespace quobble

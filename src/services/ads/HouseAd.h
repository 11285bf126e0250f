#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace quobble {

// The full-screen house advertisement: the game's picture and title, a countdown, and a close
// button that appears when the countdown ends. It counts on real time, so it runs while the game
// behind it stands still.
class HouseAd : public engine::Component {
public:
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> countdownText;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::ui::Text> requestInfo;  // corner text with the request's extras
    bool autoClose = false;                     // closes itself when the countdown ends

    // Counts `seconds` down, then shows the close button; its click calls `onClose` with whether
    // the countdown had ended.
    void Run(int seconds, std::function<void(bool countdownDone)> onClose);
    void SetRequestInfo(const std::string& text);

    bool countdownDone() const { return _done; }
    // The close button's action.
    void Close();

private:
    engine::Routine Countdown(int seconds);

    std::function<void(bool)> _onClose;
    bool _done = false;
};

}  // namespace quobble

/*
 * Runs one advertisement screen from countdown to close. Run stores the callback and starts the
 * countdown, which marks itself done and reveals the button; a click or autoClose then leads to
 * Close, which reports that mark.
 */
#include "services/ads/HouseAd.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace quobble {

void HouseAd::Run(int seconds, std::function<void(bool)> onClose) {
    _onClose = std::move(onClose);
    _done = false;
    if (auto* button = closeButton.Get()) {
        button->gameObject().SetActive(false);
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { Close(); }, this);
    }
    StartRoutine(Countdown(seconds));
}

engine::Routine HouseAd::Countdown(int seconds) {
    for (int left = seconds; left > 0; --left) {
        if (auto* text = countdownText.Get()) text->SetText(std::to_string(left));
        co_await engine::WaitRealtime(1.0f);
    }
    // Set before Close, so autoClose reports a finished countdown. Zero or negative seconds skip
    // the loop and arrive here at once.
    _done = true;
    if (auto* text = countdownText.Get()) text->SetText("");
    if (auto* button = closeButton.Get()) button->gameObject().SetActive(true);
    if (autoClose) Close();
}

void HouseAd::SetRequestInfo(const std::string& text) {
    if (auto* info = requestInfo.Get()) {
        info->SetText(text);
        info->gameObject().SetActive(!text.empty());
    }
}

void HouseAd::Close() {
    // Once: the network takes the screen down on the first close.
    if (!_onClose) return;
    // Moved out and cleared before the call, so a Close from inside the callback returns at the
    // check above.
    auto onClose = std::move(_onClose);
    _onClose = nullptr;
    onClose(_done);
}

}  // namespace quobble

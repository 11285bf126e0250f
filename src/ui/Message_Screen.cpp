/*
 * Fills the message box, holds the pause while it is open and decides what its button does. Setup
 * and Confirm record the type in _currentMessage, and OnClick branches on it: restart and quit go
 * to the loading screen, the other types close the box and run the stored action if there is one.
 * The pause is held and released under this object's own pointer.
 */
#include "ui/Message_Screen.h"

#include <array>
#include <utility>

#include "common/PreferenceStore.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "modes/GameModeBase.h"
#include "ui/LoadingScreen.h"

namespace quobble {
namespace {

struct Preset {
    const char* title;
    const char* body;
    const char* button;
};

// Indexed by MessageType, quit to mapLocked.
constexpr std::array<Preset, 6> Presets{{
    {"QUIT", "Are you sure you want to QUIT?", "QUIT"},
    {"RETRY", "Are you sure you want to RESTART?", "RETRY"},
    {"NO COINS", "YOU DO NOT HAVE ENOUGH COINS\nDO YOU WANT TO VISIT THE SHOP?", "SHOP"},
    {"MESSAGE", "We are sorry to hear that :( \n we will try to improve!", "OK"},
    {"MESSAGE", "This map is already <color=yellow>COMPLETED</color>", "SURE"},
    {"MESSAGE", "Complete previous maps to unlock this one", "OK"},
}};

void Write(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (auto* widget = text.Get()) widget->SetText(value);
}

LoadingScreen* Loader() {
    LoadingScreen* loader = LoadingScreen::instance.Get();
    if (!loader) engine::LogError("Could not change scene: there is no LoadingScreen");
    return loader;
}

}  // namespace

void Message_Screen::Setup(int msg) {
    _onConfirm = nullptr;
    _currentMessage = static_cast<MessageType>(msg);
    // MessageType::none is 6, the size of the array, so it fails this test just as a negative
    // value does, and the texts already in the box stay.
    if (msg >= 0 && msg < static_cast<int>(Presets.size())) {
        const Preset& preset = Presets[static_cast<size_t>(msg)];
        Write(TitleText, preset.title);
        Write(DescriptionText, preset.body);
        Write(ButtonText, preset.button);
    }
    Open();
}

void Message_Screen::Setup(const std::string& title, const std::string& message, const std::string& button,
                           bool open) {
    _onConfirm = nullptr;
    _currentMessage = MessageType::none;
    Write(TitleText, title);
    Write(DescriptionText, message);
    Write(ButtonText, button);
    if (open) Open();
}

void Message_Screen::Confirm(const std::string& title, const std::string& message, const std::string& button,
                             std::function<void()> onConfirm) {
    Setup(title, message, button, true);
    // Set only after Setup, which clears _onConfirm; set earlier, the action would be lost.
    _onConfirm = std::move(onConfirm);
}

void Message_Screen::Open() {
    BasePopup::Open();
    GameModeBase::HoldPause(this);
}

void Message_Screen::Close() {
    // Closing without the button (its close button) confirms nothing.
    _onConfirm = nullptr;
    BasePopup::Close();
    GameModeBase::ReleasePause(this);
}

void Message_Screen::OnClick() {
    switch (_currentMessage) {
        case MessageType::restart:
            if (auto* loader = Loader()) loader->ReloadLevel();
            break;
        case MessageType::quit: {
            if (auto* loader = Loader()) loader->LoadScene(HomeSceneIndex);
            auto& preferences = PreferenceStore::Shared();
            // Quitting moves a stored phase of 2 on to 3 and leaves other values alone, whether or
            // not a loader was found.
            if (preferences.GetInt("TutorialPhase") == 2) preferences.SetInt("TutorialPhase", 3);
            break;
        }
        default: {
            // Taken out before Close, which clears the member. It runs after closing, so an action
            // that opens this box again is not undone by that Close.
            auto action = std::exchange(_onConfirm, nullptr);
            Close();
            if (action) action();
            break;
        }
    }
}

}  // namespace quobble

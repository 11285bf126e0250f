#include "content/ui/TutorialContent.h"

#include "content/home/HomeContent.h"
#include "content/ui/PopupLayout.h"
#include "content/ui/UiBuilder.h"
#include "content/ui/UiStyle.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/Settings_Screen.h"

namespace quobble {
namespace {

using engine::ui::RectTransform;
using namespace UiBuilder;
using namespace PopupLayout;

constexpr glm::vec2 Top{0.5f, 1.0f};

// A labelled volume slider, 0 to 1 from left to right.
engine::ui::Slider& AddVolumeSlider(RectTransform& body, const std::string& label, float y) {
    RectTransform& caption = Node(label, body.transform(), Top, {0, y}, {760, 80});
    AddText(caption, label, {50, UiStyle::Navy});
    RectTransform& track = Node("Slider", body.transform(), Top, {0, y - 110}, {720, 56});
    AddRounded(track, 28, engine::Color(0, 0, 0, 0.15f), true);
    RectTransform& fill = Fill("Fill", track.transform());
    AddRounded(fill, 28, UiStyle::Confirm);
    RectTransform& handle = Node("Handle", track.transform(), {1, 0.5f}, {0, 0}, {96, 96});
    AddRounded(handle, 48, UiStyle::Gold);
    auto& slider = track.gameObject().AddComponent<engine::ui::Slider>();
    slider.fillRect = &fill;
    slider.handleRect = &handle;
    return slider;
}

void BuildSettingsScreen(engine::GameObject& root) {
    PopupParts parts = BuildPopup(root, {920, 1000}, "RATE US");
    parts.title->SetText("SETTINGS");
    auto& settings = root.AddComponent<Settings_Screen>();
    WirePopup(settings, parts, nullptr);
    AddCloseButton(settings, parts);
    settings.MasterMixer = &engine::AudioSystem::Instance().mixer();
    settings.musicSlider = &AddVolumeSlider(*parts.body, "MUSIC", -80);
    settings.soundsSlider = &AddVolumeSlider(*parts.body, "SOUNDS", -330);
    // The mixer follows a slider while it is dragged.
    settings.musicSlider->onValueChanged.AddListener([&settings](float) { settings.OnSliderMove_Music(); }, &settings);
    settings.soundsSlider->onValueChanged.AddListener([&settings](float) { settings.OnSliderMove_Sounds(); }, &settings);
}

void BuildFinger(engine::GameObject& root, float size) {
    auto& node = root.AddComponent<RectTransform>();
    node.SetSizeDelta({size, size});
    RectTransform& tip = Fill("Tip", root.transform());
    AddRounded(tip, 64, engine::Color(1, 1, 1, 0.85f));
    RectTransform& core = Fill("Core", tip.transform(), size * 0.25f);
    AddRounded(core, 64, UiStyle::Gold);
    AddAnimation(tip.gameObject(), {UiClips::Pulse()}, true);
}

}  // namespace

void RegisterTutorialContent() {
    engine::Resources::Register(HomeTemplates::SettingsScreen, BuildSettingsScreen);
    engine::Resources::Register(TutorialTemplates::Finger, [](engine::GameObject& root) { BuildFinger(root, 130); });
    engine::Resources::Register(TutorialTemplates::PieceFinger, [](engine::GameObject& root) { BuildFinger(root, 0.6f); });
}

}  // namespace quobble

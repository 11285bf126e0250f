/*
 * Builds the settings pop-up, the pointing hands of the tutorial and the explanations of the game
 * modes, and registers them as templates. Registration stores builder functions, which do their
 * work on a root object when a template is built. The mode explanations go one step further and
 * run the message screen's template on their own root before setting the texts, so that template
 * must be registered by the time one of them is built.
 */
#include "content/ui/TutorialContent.h"

#include "content/home/HomeContent.h"
#include "content/play/PlayArt.h"
#include "content/ui/UiContent.h"
#include "content/ui/PopupLayout.h"
#include "content/ui/UiArt.h"
#include "content/ui/UiBuilder.h"
#include "content/ui/UiStyle.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/Message_Screen.h"
#include "ui/Settings_Screen.h"

namespace quobble {
namespace {

using engine::ui::RectTransform;
using namespace UiBuilder;
using namespace PopupLayout;

// The middle of the top edge. With y pointing up, offsets downward from here are negative.
constexpr glm::vec2 Top{0.5f, 1.0f};

// A labelled volume slider, 0 to 1 from left to right.
engine::ui::Slider& AddVolumeSlider(RectTransform& body, const std::string& label, float y) {
    // Caption and track are placed from one y, the track 110 below: the music slider at -80 has
    // its track at -190, the sounds slider at -330 has its own at -440.
    RectTransform& caption = Node(label, body.transform(), Top, {0, y}, {760, 80});
    AddText(caption, label, {50, UiStyle::Navy});
    RectTransform& track = Node("Slider", body.transform(), Top, {0, y - 110}, {720, 56});
    AddRounded(track, 28, engine::Color(0, 0, 0, 0.15f), true);
    RectTransform& fill = Fill("Fill", track.transform());
    AddRounded(fill, 28, UiStyle::Confirm);
    // Twice the radius of 48 equals the size of 96, so the handle is a disc; it is taller than the
    // 56 pixel track and easier to grab.
    RectTransform& handle = Node("Handle", track.transform(), {1, 0.5f}, {0, 0}, {96, 96});
    AddRounded(handle, 48, UiStyle::Gold);
    auto& slider = track.gameObject().AddComponent<engine::ui::Slider>();
    // The decibel formula has no value at 0: the far left is the mixer's silence, e^-4 (-80 dB).
    slider.minValue = Settings_Screen::SilentSliderValue;
    // From here on the slider positions both rectangles by its value; the anchors given above are
    // just their starting state.
    slider.fillRect = &fill;
    slider.handleRect = &handle;
    return slider;
}

void BuildSettingsScreen(engine::GameObject& root) {
    PopupParts parts = BuildPopup(root, {920, 1140}, "RATE US");
    parts.title->SetText("SETTINGS");
    auto& settings = root.AddComponent<Settings_Screen>();
    WirePopup(settings, parts, nullptr);
    AddCloseButton(settings, parts);
    // The one mixer of the audio system, so a change made here is heard in the whole game.
    settings.MasterMixer = &engine::AudioSystem::Instance().mixer();
    settings.musicSlider = &AddVolumeSlider(*parts.body, "MUSIC", -80);
    settings.soundsSlider = &AddVolumeSlider(*parts.body, "SOUNDS", -330);
    // The mixer follows a slider while it is dragged.
    settings.musicSlider->onValueChanged.AddListener([&settings](float) { settings.OnSliderMove_Music(); }, &settings);
    settings.soundsSlider->onValueChanged.AddListener([&settings](float) { settings.OnSliderMove_Sounds(); }, &settings);
    RectTransform& privacy = Node("PrivacyButton", parts.body->transform(), Top, {0, -590}, {420, 110});
    engine::ui::Text* label = nullptr;
    // The button call writes the label pointer, so the font size can be set only after it.
    AddLabelButton(privacy, {UiStyle::Neutral, UiStyle::NeutralDark}, "PRIVACY", &label)
        .onClick.AddListener([&settings] { settings.OpenPrivacy(); }, &settings);
    label->fontSize = 46;
}

// A pointing hand whose fingertip is the root's pivot; it taps up and down.
void BuildFinger(engine::GameObject& root, float size) {
    // The size is in the units of the parent: 130 reference pixels on a screen canvas, 0.6 of a
    // cell on the board. Everything below scales with it; at 130 the icon is 286 across and bobs
    // by 15.6.
    auto& node = root.AddComponent<RectTransform>();
    node.SetSizeDelta({size, size});
    const float icon = size * 2.2f;
    // FingerTip is an offset in icon sizes. Shifting the icon by its negative puts the tip on the
    // root's pivot at whatever size, so callers can place the root right on their target.
    RectTransform& hand = Node("Hand", root.transform(), {0.5f, 0.5f}, -UiArt::FingerTip * icon, {icon, icon});
    // The bobbing runs on a child of its own; on the hand itself it would disturb the offset that
    // keeps the fingertip in place.
    RectTransform& tap = Fill("Tap", hand.transform());
    AddImage(tap, UiArt::IconSprite(UiArt::Icon::Finger), UiStyle::White);
    AddAnimation(tap.gameObject(), {UiClips::Bob(size * 0.12f, 0.9f)}, true);
}

// The home screen's fingertip in world units, one unit across: a see-through white disc with a
// gold core in a soft halo, drawn over the ball and the aim strip.
void BuildLaunchHand(engine::GameObject& root) {
    root.AddComponent<engine::Animation>().playAutomatically = false;
    // The UI disc is made at 100 pixels per unit, which would make its 128 pixels 1.28 units wide.
    // This second sprite on the same texture uses the disc's width as pixels per unit, so it is
    // exactly one unit across and the scales below read as world sizes. Being static, it is made
    // once.
    static const engine::SpritePtr worldDisc = [] {
        const engine::SpritePtr disc = UiArt::Disc();
        return engine::Sprite::Create(disc->texture, disc->sizeInPixels().x);
    }();
    const auto part = [](const char* name, engine::Transform& parent, engine::SpritePtr sprite, float scale,
                         engine::Color colour, int order) -> engine::GameObject& {
        engine::GameObject& object = engine::GameObject::Create(name, &parent);
        object.transform().SetLocalScale(glm::vec3(scale));
        auto& renderer = object.AddComponent<engine::SpriteRenderer>();
        renderer.sprite = std::move(sprite);
        renderer.color = colour;
        renderer.sortingOrder = order;
        return object;
    };
    // The name must stay LaunchHandPath, since the gesture clips find the hand by it. Core and
    // halo are its children and therefore move with it.
    engine::GameObject& hand = part(TutorialTemplates::LaunchHandPath, root.transform(), worldDisc, 1.0f,
                                    engine::Color(1, 1, 1, 0.75f), 27);
    hand.transform().SetLocalPosition({0.0f, 0.0f, -0.5f});
    part("Core", hand.transform(), worldDisc, 0.35f, UiStyle::Gold, 28);
    // Sorting order 26 puts the halo behind the disc at 27, and the core at 28 lies in front of
    // both.
    part("Halo", hand.transform(), PlayArt::Glow(), 2.2f, engine::Color(1, 1, 1, 0.6f), 26);
}

// A game mode's explanation: the message screen with its own texts; its button only closes it.
void BuildModePopup(engine::GameObject& root, const char* title, const char* body) {
    // Looked up when the pop-up is built, not when it is registered. If the template is missing,
    // the error is logged and the root stays empty.
    const engine::Template* message = engine::Resources::Load(UiTemplates::MessageScreen);
    if (!message) {
        engine::LogError("Tutorial pop-up: there is no template \"" + std::string(UiTemplates::MessageScreen) + "\"");
        return;
    }
    message->build(root);
    auto* screen = root.GetComponent<Message_Screen>();
    if (!screen) return;
    screen->Setup(title, body, "GOT IT", false);
}

}  // namespace

void RegisterTutorialContent() {
    engine::Resources::Register(HomeTemplates::SettingsScreen, BuildSettingsScreen);
    engine::Resources::Register(TutorialTemplates::Finger, [](engine::GameObject& root) { BuildFinger(root, 130); });
    engine::Resources::Register(TutorialTemplates::PieceFinger, [](engine::GameObject& root) { BuildFinger(root, 0.6f); });
    engine::Resources::Register(TutorialTemplates::LaunchHand, BuildLaunchHand);
    const auto popup = [](const char* path, const char* title, const char* body) {
        // The lambda stores the bare text pointers, which is enough because the callers pass
        // string literals, and those last as long as the program.
        engine::Resources::Register(path, [title, body](engine::GameObject& root) { BuildModePopup(root, title, body); });
    };
    popup(TutorialTemplates::LivesPopup, "LIVES", "Every reset of the ball costs a life. Reach the goal before the lives run out!");
    popup(TutorialTemplates::ChallengePopup, "CHALLENGE",
          "Score goal after goal to fill the row of stars. A reset loses the row!");
    popup(TutorialTemplates::TimerPopup, "TIMER", "Beat the clock! Every round you win adds a few seconds.");
    popup(TutorialTemplates::VersusPopup, "VERSUS",
          "Race the other ball to the goal! Get in first and stay ahead to win.");
}

}  // namespace quobble

/*
 * Builds pop-up objects for the UI tests in code. MakePopup creates the root, adds the pop-up
 * component and fills its public pointers with freshly made texts and buttons. AnimationOf and
 * Blocks then read the root's other components, so a test can tell which clip plays and whether
 * the pop-up takes input. Both dereference the component they look up, so AnimationOf needs a
 * pop-up made with clips.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/BasePopup.h"

namespace ui_fixtures {

// A pop-up object as the content builds one: canvas group, an animation player with both clips,
// the three texts, and optionally a confirm button and an animated button.
struct PopupOptions {
    bool confirmButton = true;
    bool animatedButton = false;
    bool clips = true;
};

inline std::shared_ptr<engine::AnimationClip> Clip(const char* name, engine::WrapMode wrap = engine::WrapMode::Once) {
    auto clip = std::make_shared<engine::AnimationClip>(name, wrap);
    // The fade from 0 to 1 in 0.2 seconds is the same for each clip made here, ScreenOut included,
    // so tests tell clips apart by name and not by their effect.
    clip->AnimateOpacity("", {{0.0f, 0.0f}, {0.2f, 1.0f}});
    return clip;
}

inline engine::ui::Text& AddText(engine::GameObject& parent, const std::string& name) {
    return engine::ui::RectTransform::Create(name, &parent.transform()).gameObject().AddComponent<engine::ui::Text>();
}

// T needs the text and button members assigned below. Without confirmButton, animatedButton has no
// effect, because the pulse sits on the confirm button.
template <class T>
T& MakePopup(const std::string& name, PopupOptions options = {}, engine::Transform* parent = nullptr) {
    engine::GameObject& root = engine::ui::RectTransform::Create(name, parent).gameObject();
    // Starts without blocking input, so Blocks stays false until something opens the pop-up.
    root.AddComponent<engine::ui::CanvasGroup>().blocksRaycasts = false;
    if (options.clips) {
        auto& animation = root.AddComponent<engine::Animation>();
        animation.playAutomatically = false;
        animation.AddClip(Clip("ScreenIn"));
        animation.AddClip(Clip("ScreenOut"));
    }
    T& popup = root.AddComponent<T>();
    popup.TitleText = &AddText(root, "Title");
    popup.DescriptionText = &AddText(root, "Description");
    popup.ButtonText = &AddText(root, "ButtonText");
    if (options.confirmButton) {
        engine::GameObject& button = engine::ui::RectTransform::Create("Confirm", &root.transform()).gameObject();
        popup.ConfirmButton = &button.AddComponent<engine::ui::Button>();
        if (options.animatedButton) {
            auto& pulse = button.AddComponent<engine::Animation>();
            pulse.playAutomatically = false;
            pulse.AddClip(Clip("Pulse", engine::WrapMode::Loop));
            popup.AnimedButton = &pulse;
        }
    }
    return popup;
}

inline engine::Animation& AnimationOf(quobble::BasePopup& popup) { return *popup.GetComponent<engine::Animation>(); }
inline bool Blocks(quobble::BasePopup& popup) { return popup.GetComponent<engine::ui::CanvasGroup>()->blocksRaycasts; }

}  // namespace ui_fixtures

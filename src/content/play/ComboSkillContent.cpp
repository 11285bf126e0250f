/*
 * Builds two optional parts of the play HUD, the combo display and the skill button, each on its
 * own canvas with its game component on the root. Registration puts both builders under their
 * resource paths; later, when a play scene is set up, the paths are looked up, instantiated and
 * connected to that scene's sounds and game system. A path that was not registered is skipped, so
 * registration has to come first for the parts to appear.
 */
#include "content/play/ComboSkillContent.h"

#include <memory>
#include <string>

#include "content/ui/PopupLayout.h"
#include "content/ui/UiArt.h"
#include "content/ui/UiBuilder.h"
#include "content/ui/UiClips.h"
#include "content/ui/UiStyle.h"
#include "core/GameSystem.h"
#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "playfield/ComboSystem.h"
#include "playfield/SkillSystem.h"
#include "ui/SoundsController.h"

namespace quobble {
namespace {

using engine::AnimationClip;
using engine::Interpolation;
using engine::ui::RectTransform;
using namespace UiBuilder;
using namespace PopupLayout;
using UiClips::Uniform;

// Counter colours 1 to 5 run from calm to hot; entry 0 is never shown.
const std::vector<engine::Color> kComboColors = {
    UiStyle::White,
    UiStyle::White,
    engine::Color32(0x8C, 0xE9, 0x9A),
    engine::Color32(0x5C, 0xC8, 0xFF),
    UiStyle::Gold,
    engine::Color32(0xFF, 0x6B, 0x5C),
};

// The whole display swells when a count-up begins.
UiClips::ClipPtr ComboPop() {
    static const UiClips::ClipPtr clip = [] {
        auto c = std::make_shared<AnimationClip>("ComboPop");
        c->AnimateScale("", {{0.0f, Uniform(1.0f)}, {0.12f, Uniform(1.12f)}, {0.3f, Uniform(1.0f)}},
                        Interpolation::Smooth);
        return c;
    }();
    return clip;
}

// The counter sinks away before it drops back to 1.
UiClips::ClipPtr ComboOnly() {
    static const UiClips::ClipPtr clip = [] {
        auto c = std::make_shared<AnimationClip>("ComboOnly");
        // The path is the name of the node made in BuildComboDisplay, seen from the display that
        // carries the clip; renaming one without the other breaks the link. Scale and opacity both
        // reach their low at 0.3 s, so that is the moment when a change of the text shows least.
        c->AnimateScale("Counter", {{0.0f, Uniform(1.0f)}, {0.3f, Uniform(0.6f)}, {0.6f, Uniform(1.0f)}},
                        Interpolation::Smooth);
        c->AnimateOpacity("Counter", {{0.0f, 1.0f}, {0.3f, 0.3f}, {0.6f, 1.0f}});
        return c;
    }();
    return clip;
}

// The score's star wobbles while the figure counts.
UiClips::ClipPtr StarWobble() {
    static const UiClips::ClipPtr clip = [] {
        auto c = std::make_shared<AnimationClip>("StarWobble");
        // The first and last keys are equal, so the loop joins smoothly; one swing there and back
        // takes 0.24 s.
        c->AnimateRotation("", {{0.0f, glm::vec3(0, 0, -12)}, {0.12f, glm::vec3(0, 0, 12)}, {0.24f, glm::vec3(0, 0, -12)}});
        c->wrapMode = engine::WrapMode::Loop;
        return c;
    }();
    return clip;
}

void BuildComboDisplay(engine::GameObject& root) {
    MakeCanvas(root, HudOrder);
    RectTransform& display = Node("Combo", root.transform(), TopLeft, {200, -420}, {320, 190});
    AddRounded(display, 40, UiStyle::HudPill);
    AddAnimation(display.gameObject(), {ComboPop(), ComboOnly()}, false);

    // Child 0's child 0: the score's star; child 1's child 0: the counter.
    RectTransform& score = Node("Score", display.transform(), Centre, {0, 40}, {300, 80});
    // A star, not a coin: the score is not paid out, and the result pop-up counts the real coins.
    RectTransform& star = Node("Star", score.transform(), Centre, {-70, 0}, {64, 64});
    AddText(star, "\u2605", {64, UiStyle::Gold});
    AddAnimation(star.gameObject(), {StarWobble()}, false);
    // Created after the star, which has to stay the score's first child. In the same way Score has
    // to be made before Counter.
    engine::ui::Text& figure = AddText(Node("Figure", score.transform(), Centre, {40, 0}, {160, 80}), "0",
                                       {60, UiStyle::Gold});

    RectTransform& counterHolder = Node("Counter", display.transform(), Centre, {0, -45}, {300, 80});
    // The text sits inside a holder so that two clips can run on the counter: ComboOnly drives the
    // holder, CounterPop is attached to the text within it.
    RectTransform& counter = Fill("Text", counterHolder.transform());
    engine::ui::Text& comboText = AddText(counter, "Combo X1", {56, UiStyle::White});
    comboText.horizontalOverflow = true;  // "Combo X5" stays on one line at any window scale
    AddAnimation(counter.gameObject(), {UiClips::CounterPop()}, false);

    // Sits on the root rather than on the display, so hiding the display below leaves the
    // component's own object active.
    auto& combo = root.AddComponent<ComboSystem>();
    // Six entries, so the index can be the combo count itself, from 1 to 5.
    combo.comboColors = kComboColors;
    combo.parentAnims = &display.gameObject();
    combo.comboText = &comboText;
    combo.coinsTextInGame = &figure;
    display.gameObject().SetActive(false);  // shown when the combo system starts
}

void BuildSkillButton(engine::GameObject& root) {
    MakeCanvas(root, HudOrder);
    RectTransform& node = Node("SkillButton", root.transform(), BottomLeft, {130, 150}, {180, 180});
    engine::ui::Image& picture = AddImage(node, UiArt::IconSprite(UiArt::Icon::Ball), UiStyle::White, true);
    auto& button = node.gameObject().AddComponent<engine::ui::Button>();
    button.targetGraphic = &picture;
    button.pressedColor = UiStyle::Pressed;
    AddText(Node("Arrow", node.transform(), Centre, {0, 0}, {180, 180}), "\u25B2", {72, UiStyle::White});

    // Overhangs the button's upper right corner a little: its centre is 62 from the middle and its
    // half side 36, which reaches 98 where the button ends at 90. The radius of 36 is half its
    // side and makes it round.
    RectTransform& badge = Node("Amount", node.transform(), Centre, {62, 62}, {72, 72});
    AddRounded(badge, 36, UiStyle::Title);
    engine::ui::Text& amount = AddText(Fill("Text", badge.transform()), "1", {46, UiStyle::White});

    auto& skills = root.AddComponent<SkillSystem>();
    skills.skillButton = &node.gameObject();
    skills.amountSkillsText = &amount;
    skills.skillSprites = {UiArt::IconSprite(UiArt::Icon::Ball)};
    // The lambda holds a reference to the component, so the button must not fire after SkillSystem
    // is gone; both belong to the same root.
    button.onClick.AddListener([&skills] { skills.UseSkillButton(); }, &skills);
}

// Both are optional parts of the HUD: a play scene built without them registered plays on without.
engine::GameObject* InstantiateTemplate(const char* path) {
    // Load gives null for an unknown path, and that null is passed on for the caller to test.
    const engine::Template* source = engine::Resources::Load(path);
    return source ? &engine::Instantiate(*source) : nullptr;
}

}  // namespace

void RegisterComboSkillContent() {
    engine::Resources::Register(ComboSkillTemplates::ComboDisplay, BuildComboDisplay);
    engine::Resources::Register(ComboSkillTemplates::SkillButton, BuildSkillButton);
}

void AddComboAndSkills(GameSystem& system, SoundsController* sounds) {
    // The component is used without a check, which relies on the builder having put it on the root
    // itself; moved to a child, GetComponent on the root would no longer find it. The same holds
    // for SkillSystem below.
    if (engine::GameObject* display = InstantiateTemplate(ComboSkillTemplates::ComboDisplay))
        display->GetComponent<ComboSystem>()->soundsController = sounds;
    if (engine::GameObject* button = InstantiateTemplate(ComboSkillTemplates::SkillButton))
        button->GetComponent<SkillSystem>()->gameSystem = &system;
}

}  // namespace quobble

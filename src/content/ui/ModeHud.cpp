/*
 * Builds the HUD that a game mode adds to the play scene, and picks it by the current level's
 * mode. RegisterModeContent has to run before AddModeHud, which finds its template by name and
 * instantiates it. Each builder lays out the nodes, attaches their clips and stores pointers to
 * them in a component on the template's root, which works the HUD from then on. The star row, the
 * challenge panel and the timer all start inactive. The clips are made once, on first use, and
 * shared by every instance.
 */
#include "content/ui/ModeHud.h"

#include <memory>

#include "content/ui/PopupLayout.h"
#include "content/ui/RowLayout.h"
#include "content/ui/UiBuilder.h"
#include "content/ui/UiClips.h"
#include "content/ui/UiStyle.h"
#include "core/CurrentGame.h"
#include "core/Game.h"
#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modes/ChallengeDoneUI.h"
#include "modes/ChallengeStar.h"
#include "modes/ChallengeStarsUI.h"
#include "modes/TimerClock.h"

namespace quobble {
namespace {

using engine::AnimationClip;
using engine::Interpolation;
using engine::ui::RectTransform;
using namespace UiBuilder;
using namespace PopupLayout;
using UiClips::Uniform;

// Below the round counter of the play UI.
constexpr float kRowY = -270;
// Both the side of a star's slot and the size of its glyph; the row spacing of 126 is derived from
// it too.
constexpr float kStarSize = 110;
// The fallback font has the star.
constexpr const char* kStarGlyph = "\u2605";

const ButtonColors HomeColors{UiStyle::Neutral, UiStyle::NeutralDark};

// Overshoots to 1.3 at 0.2 s and settles at full size at 0.35 s. It starts from zero, the scale
// BuildStarSlot leaves the star at, so there is no jump when it begins.
UiClips::ClipPtr StarIn() {
    static const UiClips::ClipPtr clip = [] {
        auto c = std::make_shared<AnimationClip>("StarIn");
        // The path has to match the child's name in BuildStarSlot; renaming one alone would leave
        // the clip without its target.
        c->AnimateScale("Star", {{0.0f, Uniform(0.0f)}, {0.2f, Uniform(1.3f)}, {0.35f, Uniform(1.0f)}},
                        Interpolation::Smooth);
        return c;
    }();
    return clip;
}

// Swells briefly to 1.25, then shrinks to nothing by 0.25 s, which leaves the star at the scale
// StarIn starts from.
UiClips::ClipPtr StarOut() {
    static const UiClips::ClipPtr clip = [] {
        auto c = std::make_shared<AnimationClip>("StarOut");
        c->AnimateScale("Star", {{0.0f, Uniform(1.0f)}, {0.08f, Uniform(1.25f)}, {0.25f, Uniform(0.0f)}},
                        Interpolation::Smooth);
        return c;
    }();
    return clip;
}

// The star lands in its slot: it swells and settles, so the slot is seen to fill.
UiClips::ClipPtr StarFill() {
    static const UiClips::ClipPtr clip = [] {
        // Named by the component's own constant, so the two cannot drift apart. The scale starts
        // and ends at 1, so this clip suits a star already lit.
        auto c = std::make_shared<AnimationClip>(ChallengeStar::FillClip);
        c->AnimateScale("Star", {{0.0f, Uniform(1.0f)}, {0.12f, Uniform(1.45f)}, {0.3f, Uniform(1.0f)}},
                        Interpolation::Smooth);
        return c;
    }();
    return clip;
}

// The panel fades and shrinks away like a pop-up, and is hidden at the end.
UiClips::ClipPtr PanelOut() {
    static const UiClips::ClipPtr clip = [] {
        auto c = std::make_shared<AnimationClip>("ChScreenOut");
        c->AnimateOpacity("", {{0.0f, 1.0f}, {0.2f, 0.0f}});
        c->AnimateScale("Panel", {{0.0f, Uniform(1.0f)}, {0.2f, Uniform(0.85f)}}, Interpolation::Smooth);
        // Constant interpolation holds the panel active until 0.21 s, just after the fade and
        // shrink end at 0.2 s; switching it off sooner would cut them short.
        c->SetCurve("", engine::AnimatedProperty::Active,
                    engine::AnimationCurve({{0.0f, 1.0f}, {0.21f, 0.0f}}, Interpolation::Constant));
        return c;
    }();
    return clip;
}

// The "+0:05" label rises beside the clock and fades.
UiClips::ClipPtr TimeBonus() {
    static const UiClips::ClipPtr clip = [] {
        auto c = std::make_shared<AnimationClip>("TimeBonus");
        c->AnimateOpacity("Addition", {{0.0f, 0.0f}, {0.1f, 1.0f}, {0.6f, 1.0f}, {0.9f, 0.0f}});
        // The first key repeats the place BuildTimerHud gives the label, so move both together. It
        // climbs 60 units, from -20 to 40, over the whole 0.9 s, while the opacity holds full from
        // 0.1 to 0.6 s.
        c->AnimatePosition("Addition", {{0.0f, {230, -20, 0}}, {0.9f, {230, 40, 0}}}, Interpolation::Smooth);
        return c;
    }();
    return clip;
}

// Two copies of the glyph overlap: the dim one on the root stays as the empty slot, and the gold
// child above it is the only part the clips scale.
void BuildStarSlot(engine::GameObject& root) {
    auto& slot = root.AddComponent<RectTransform>();
    slot.SetSizeDelta({kStarSize, kStarSize});
    AddText(slot, kStarGlyph, {kStarSize, UiStyle::HudPill});
    RectTransform& star = Fill("Star", slot.transform());
    AddText(star, kStarGlyph, {kStarSize, UiStyle::Gold});
    star.transform().SetLocalScale(Uniform(0.0f));  // lit by the clip as it flies in
    auto& clips = AddAnimation(root, {StarIn(), StarOut(), StarFill()}, false);
    auto& component = root.AddComponent<ChallengeStar>();
    component.anim = &clips;
    component.starTransform = &star;
}

// The panel is a child of the root that carries `done`, so switching the panel off leaves that
// component's own object active.
void BuildChallengePanel(engine::GameObject& root, ChallengeDoneUI& done) {
    auto& panelRoot = RectTransform::Create("ChallengeCompleted", &root.transform()).gameObject();
    PopupParts parts = BuildPopup(panelRoot, {960, 980}, "NEXT");
    // The clips add the fade; while it is shown the panel keeps drags off the field.
    panelRoot.GetComponent<engine::ui::CanvasGroup>()->blocksRaycasts = true;
    // Relies on BuildPopup having put an Animation on the panel root, as the line above does for
    // the canvas group.
    panelRoot.GetComponent<engine::Animation>()->AddClip(PanelOut());
    parts.title->SetText("WELL DONE!");

    AddText(Node("Caption", parts.body->transform(), Top, {0, -40}, {700, 70}), "NEXT CHALLENGE",
            {52, UiStyle::Body});
    done._challengeNumberText =
        &AddText(Node("Number", parts.body->transform(), Top, {0, -150}, {400, 150}), "2", {140, UiStyle::Title});
    engine::ui::Text& coins = AddCoinAmount(*parts.body, {0, -110});
    AddAnimation(coins.gameObject(), {UiClips::CounterPop()}, false);
    done._coinsTextChallengeEnd = &coins;

    // The handlers hold `done` by reference, so it must live as long as the buttons; all of them
    // sit under the same root.
    parts.confirm->onClick.AddListener([&done] { done.OnClick_NextChallenge(); }, &done);
    done._challengeNextButton = &parts.confirm->gameObject();
    RectTransform& home = Node("HomeButton", parts.panel->transform(), BottomLeft, {110, 140},
                               {UiStyle::HudButton, UiStyle::HudButton});
    AddIconButton(home, HomeColors, UiArt::Icon::Home, UiStyle::White).onClick.AddListener([&done] {
        done.OnClick_LoadHome();
    }, &done);
    done._challengeHomeButton = &home.gameObject();
    done._challengeCompleted = &panelRoot;
    panelRoot.SetActive(false);
}

void BuildChallengeHud(engine::GameObject& root) {
    MakeCanvas(root, HudOrder);
    RectTransform& zone = Node("StarsZone", root.transform(), Top, {0, kRowY}, {kStarSize, kStarSize});
    zone.gameObject().AddComponent<RowLayout>().spacing = kStarSize + 16;
    auto& stars = root.AddComponent<ChallengeStarsUI>();
    // The star template must already be registered when this builder runs.
    stars.starTemplate = engine::Resources::Load(ModeHudTemplates::ChallengeStar);
    stars.starsZone = &zone;
    zone.gameObject().SetActive(false);

    BuildChallengePanel(root, root.AddComponent<ChallengeDoneUI>());
}

void BuildTimerHud(engine::GameObject& root) {
    MakeCanvas(root, HudOrder);
    RectTransform& timer = Node("Timer", root.transform(), Top, {0, kRowY}, {300, 130});
    // A radius of 65 is half the height of 130, which rounds the ends fully.
    AddRounded(timer, 65, UiStyle::HudPill);
    RectTransform& digits = Fill("Text", timer.transform());
    engine::ui::Text& display = AddText(digits, "", {84, UiStyle::White});
    RectTransform& addition = Node("Addition", timer.transform(), Centre, {230, -20}, {220, 90});
    engine::ui::Text& bonus = AddText(addition, "", {64, UiStyle::Gold});
    bonus.color.a = 0;  // shown by the bonus clip
    AddAnimation(timer.gameObject(), {TimeBonus()}, false);

    // The clock sits on the root and not on the timer node, which is switched off below.
    auto& clock = root.AddComponent<TimerClock>();
    clock.Timer = &timer.gameObject();
    clock.text = &display;
    clock.textAddition = &bonus;
    timer.gameObject().SetActive(false);
}

}  // namespace

void RegisterModeContent() {
    engine::Resources::Register(ModeHudTemplates::ChallengeStar, BuildStarSlot);
    engine::Resources::Register(ModeHudTemplates::ChallengeHud, BuildChallengeHud);
    engine::Resources::Register(ModeHudTemplates::TimerHud, BuildTimerHud);
}

// Modes other than these two add nothing and log nothing. A template that cannot be found is
// logged as an error, and the scene carries on without a mode HUD.
void AddModeHud() {
    const char* path = nullptr;
    switch (Game::CurrentGame().LevelData.gamemode) {
        case GameMode::Challenge: path = ModeHudTemplates::ChallengeHud; break;
        case GameMode::Timer: path = ModeHudTemplates::TimerHud; break;
        default: return;
    }
    const engine::Template* hud = engine::Resources::Load(path);
    if (!hud) {
        engine::LogError(std::string("Play scene: no mode HUD template \"") + path + "\"");
        return;
    }
    engine::Instantiate(*hud);
}

}  // namespace quobble

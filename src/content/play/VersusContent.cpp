/*
 * Provides what a Versus level adds to the ordinary play scene: a ball with a player component, a
 * HUD and an AI opponent. RegisterVersusContent stores the two builders under resource paths and
 * must run before AddVersusHud, which loads the HUD by the same path and instantiates it. The
 * builders only create objects and fill in the fields of EndTimer and MultiplayerUI; those
 * components get the widgets switched off and show them later.
 */
#include "content/play/VersusContent.h"

#include <memory>

#include "content/play/FieldTemplates.h"
#include "content/sounds/GameSounds.h"
#include "content/ui/PopupLayout.h"
#include "content/ui/UiArt.h"
#include "content/ui/UiBuilder.h"
#include "content/ui/UiStyle.h"
#include "core/CurrentGame.h"
#include "core/Game.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modes/ControlsAI.h"
#include "modes/EndTimer.h"
#include "modes/MultiplayerPlayer.h"
#include "modes/MultiplayerUI.h"
#include "playfield/PlayTemplates.h"

namespace quobble {
namespace {

using engine::AnimationClip;
using engine::Interpolation;
using engine::ui::RectTransform;
using namespace UiBuilder;
using namespace PopupLayout;
using UiClips::Uniform;

// Every number of the countdown gives the widget a beat.
std::shared_ptr<AnimationClip> TimerOut() {
    // Built once and shared by later calls, so a change to the clip would show in every HUD that
    // uses it.
    static const auto clip = [] {
        auto c = std::make_shared<AnimationClip>(EndTimer::TimerOutClip);
        // The path is relative to the object that carries the animation, the HUD root, and has to
        // match the name of the node made in BuildVersusHud. The scale overshoots to 1.2 before it
        // settles at 1.
        c->AnimateScale("Countdown", {{0.0f, Uniform(0.0f)}, {0.2f, Uniform(1.2f)}, {0.35f, Uniform(1.0f)}},
                        Interpolation::Smooth);
        return c;
    }();
    return clip;
}

// The round title pops up, stays a moment and goes.
std::shared_ptr<AnimationClip> RoundIn() {
    static const auto clip = [] {
        auto c = std::make_shared<AnimationClip>("RoundIn");
        // The empty path means the animated object itself, here the round screen.
        c->AnimateScale("", {{0.0f, Uniform(0.0f)}, {0.25f, Uniform(1.15f)}, {0.4f, Uniform(1.0f)},
                             {1.3f, Uniform(1.0f)}, {1.5f, Uniform(0.0f)}},
                        Interpolation::Smooth);
        // Constant interpolation holds the value at 1 until the key at 1.5 s, where the object is
        // switched off just as its scale reaches 0.
        c->SetCurve("", engine::AnimatedProperty::Active,
                    engine::AnimationCurve({{0.0f, 1.0f}, {1.5f, 0.0f}}, Interpolation::Constant));
        return c;
    }();
    return clip;
}

// The one-ball modes' ball with the versus component; the set-up colours the two balls.
void BuildVersusPlayer(engine::GameObject& root) {
    root.layer = VersusTemplates::BallLayer;  // before the collider is made
    BuildBall(root);
    root.AddComponent<MultiplayerPlayer>();
}

// Both scripts sit on the root, which stays active, while the widgets they control start inactive.
// Putting a script on its own widget would switch it off together with the widget.
void BuildVersusHud(engine::GameObject& root) {
    MakeCanvas(root, HudOrder);

    RectTransform& countdown = Node("Countdown", root.transform(), Top, {0, -290}, {220, 180});
    AddRounded(countdown, 90, UiStyle::HudPill);
    RectTransform& digits = Fill("Text", countdown.transform());
    auto& timer = root.AddComponent<EndTimer>();
    timer.timerText = &AddText(digits, "", {120, UiStyle::Gold});
    auto& tick = countdown.gameObject().AddComponent<engine::AudioSource>();
    // The source sits on the countdown, which is switched on during play; without this the tick
    // could sound merely because the widget appeared.
    tick.playOnAwake = false;
    // May build the sound on the spot, or wait for it, if it is not ready yet.
    tick.clip = GameSounds::Get("tiktak");
    timer.tickSound = &tick;
    timer.timerObject = &countdown.gameObject();
    // Whose ball is in: a ball in its colour beside the number (the timer tints it), on the side
    // away from the combo panel.
    RectTransform& leader = Node("Leader", countdown.transform(), Right, {80, 0}, {130, 130});
    timer.leaderBall = &AddImage(leader, UiArt::Disc(), UiStyle::White);
    AddImage(Node("Shine", leader.transform(), Centre, {-24, 26}, {34, 34}), UiArt::Disc(), engine::Color(1, 1, 1, 0.7f));
    // What the count is for, while it starts: under it, clear of the combo panel on the left.
    RectTransform& caption = Node("Caption", countdown.transform(), Bottom, {0, -250}, {940, 96});
    AddRounded(caption, 48, UiStyle::HudPill);
    timer.caption = &AddText(caption, "", {58, UiStyle::White});
    // The caption has its own switch below the countdown's, so the number can be shown without it;
    // it is visible only when both are on.
    caption.gameObject().SetActive(false);
    AddAnimation(root, {TimerOut()}, false);
    countdown.gameObject().SetActive(false);

    RectTransform& screen = Node("RoundScreen", root.transform(), Centre, {0, 200}, {800, 220});
    auto& ui = root.AddComponent<MultiplayerUI>();
    ui.roundText = &AddText(screen, "ROUND 1", {150, UiStyle::Title});
    AddAnimation(screen.gameObject(), {RoundIn()}, false);
    ui.roundScreen = &screen.gameObject();
    screen.gameObject().SetActive(false);
}

}  // namespace

void RegisterVersusContent() {
    engine::Resources::Register(PlayTemplates::VersusPlayer, BuildVersusPlayer);
    engine::Resources::Register(VersusTemplates::VersusHud, BuildVersusHud);
    // Switches off contacts only between two objects of this layer; the balls still meet walls and
    // obstacles on other layers.
    engine::PhysicsWorld::Instance().IgnoreLayerCollision(VersusTemplates::BallLayer, VersusTemplates::BallLayer);
}

void AddVersusHud() {
    // Reads the current level, so the game has to be set up before this is called. Other modes get
    // neither the HUD nor the opponent.
    if (Game::CurrentGame().LevelData.gamemode != GameMode::Versus) return;
    const engine::Template* hud = engine::Resources::Load(VersusTemplates::VersusHud);
    if (!hud) {
        engine::LogError(std::string("Play scene: no Versus HUD template \"") + VersusTemplates::VersusHud + "\"");
        // Leaves before the opponent is made, so a missing template means no ControlsAI either.
        return;
    }
    engine::Instantiate(*hud);
    engine::GameObject::Create("ControlsAI").AddComponent<ControlsAI>();
}

}  // namespace quobble

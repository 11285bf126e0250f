/*
 * Builds the play scene in one fixed order: the hub's initializer, the camera, field and stage,
 * the sounds, the level manager, the controls, the game system, then the HUD and what lies over
 * the field. The helpers create their own objects, and some hand back a component that later steps
 * wire in. The camera goes to the stage and, through its CameraFollow, to the game system; the
 * sounds go to the level manager and the skills; the controls go to the HUD's reset button.
 */
#include "content/play/PlayScene.h"

#include "content/DefinitionAsset.h"
#include "content/play/ComboSkillContent.h"
#include "content/play/PlayArt.h"
#include "content/play/PlayTuning.h"
#include "content/play/PlayTutorials.h"
#include "content/play/VersusContent.h"
#include "content/ui/ModeHud.h"
#include "content/ui/UiContent.h"
#include "core/GameSystem.h"
#include "modes/GameModeBase.h"  // GameSystem owns the mode
#include "content/sounds/GameSounds.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "playfield/AvionUI.h"
#include "playfield/CameraFollow.h"
#include "playfield/Controls.h"
#include "playfield/LevelManager.h"
#include "playfield/ObstaclesPoolHandler.h"
#include "playfield/PlayTemplates.h"
#include "playfield/SR_RenderCamera.h"
#include "playfield/StagesController.h"
#include "playfield/TrailTouch.h"
#include "ui/RetryTextUI.h"
#include "ui/SoundsController.h"

#ifndef NDEBUG
#include "content/play/TuningPanel.h"
#endif

namespace quobble {
namespace {

using engine::GameObject;

engine::Camera& BuildCamera() {
    GameObject& obj = GameObject::Create("Main Camera");
    obj.tag = "MainCamera";
    obj.transform().SetPosition({0.0f, PlayTuning::CameraY, PlayTuning::CameraZ});
    auto& cam = obj.AddComponent<engine::Camera>();
    cam.orthographicSize = PlayTuning::CameraSize;
    // A short shake about the resting place; CameraFollow turns the camera after the clip has moved it.
    const glm::vec3 rest(0.0f, PlayTuning::CameraY, PlayTuning::CameraZ);
    auto shake = std::make_shared<engine::AnimationClip>("CameraShake");
    // The keys are whole positions, not offsets, so each shake step is added to `rest`; a change
    // of the resting place has to reach both. The first and last keys are `rest` itself, so the
    // camera is back in place after 0.32 seconds.
    shake->AnimatePosition("", {{0.0f, rest},
                                {0.05f, rest + glm::vec3(0.18f, -0.12f, 0)},
                                {0.1f, rest + glm::vec3(-0.15f, 0.1f, 0)},
                                {0.16f, rest + glm::vec3(0.1f, 0.08f, 0)},
                                {0.23f, rest + glm::vec3(-0.06f, -0.05f, 0)},
                                {0.32f, rest}});
    auto& animation = obj.AddComponent<engine::Animation>();
    // The shake must wait until it is asked for, not run when the scene starts.
    animation.playAutomatically = false;
    animation.AddClip(shake);
    obj.AddComponent<CameraFollow>();
    obj.AddComponent<SR_RenderCamera>();
    return cam;
}

// One source per effect; the stone knock is the level manager's.
SoundsController* BuildSounds() {
    GameObject& obj = GameObject::Create("Sounds");
    auto& sounds = obj.AddComponent<SoundsController>();
    // Makes a child named after the effect and uses the same name to look up its clip and its loop
    // flag, so the strings below must match the names GameSounds knows. The source belongs to the
    // child object; the controller just points at it.
    const auto source = [&obj](const char* name) {
        GameObject& child = GameObject::Create(name, &obj.transform());
        auto& audio = child.AddComponent<engine::AudioSource>();
        audio.playOnAwake = false;
        audio.clip = GameSounds::Get(name);
        audio.loop = GameSounds::IsLoop(name);
        return &audio;
    };
    sounds.coinSound = source("coin");
    sounds.boingSound = source("boing");
    sounds.launchBallSound = source("launch");
    sounds.winSound = source("win");
    sounds.lifeLose = source("loseLife");
    sounds.loseSound = source("loseGame");
    sounds.planeSound = source("plane");
    sounds.tiktakSound = source("tiktak");
    sounds.slideSound = source("slide");
    sounds.levelUpSound = source("levelUp");
    sounds.fireworksSound = source("fireworks");
    sounds.stoneSound = source("stone");
    return &sounds;
}

LevelManager& BuildLevelManager(SoundsController* sounds) {
    GameObject& obj = GameObject::Create("LevelManager");
    GameObject& parent = GameObject::Create("Obstacles", &obj.transform());
    auto& pool = obj.AddComponent<ObstaclesPoolHandler>();
    pool.Parent = &parent;
    // Pushed in index order, so a template's position in the list is its obstacle index.
    for (int k = 0; k < PlayTemplates::ObstacleCount; ++k)
        pool.ObstacleTemplates.push_back(engine::Resources::Load(PlayTemplates::Obstacle(k)));
    auto& manager = obj.AddComponent<LevelManager>();
    manager.PoolHandler = &pool;
    manager.sounds = sounds;
    return manager;
}

// The aim indicator: a pivot at the ball's start whose forward axis follows the drag (its up axis
// faces the camera), and the strip lying along that axis from the pivot, so the pivot's z scale
// stretches it to the drag's length and the strip's x scale is its width.
engine::SpriteRenderer& BuildAim(GameObject& pivot) {
    // Scale zero keeps the strip invisible until the pivot is given a size.
    pivot.transform().SetLocalScale(glm::vec3(0.0f));
    GameObject& strip = GameObject::Create("Strip", &pivot.transform());
    // The quarter turn about x lays the strip's length, its local y, along the pivot's z axis. The
    // picture is one unit long with its pivot at the base, so a pivot z scale of 2 draws a strip 2
    // units long that starts at the pivot.
    strip.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    strip.transform().SetLocalScale({0.12f, 1.0f, 1.0f});
    auto& sprite = strip.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = PlayArt::Strip();
    sprite.sortingOrder = 7;
    return sprite;
}

Controls& BuildControls() {
    GameObject& canvasObj = GameObject::Create("ControlsCanvas");
    canvasObj.AddComponent<engine::ui::RectTransform>();
    auto& canvas = canvasObj.AddComponent<engine::ui::Canvas>();
    canvas.sortingOrder = -10;  // under the HUD, which takes its buttons' presses first
    engine::ui::RectTransform& detectorRect = engine::ui::RectTransform::Create("DragDetector", &canvasObj.transform());
    detectorRect.Stretch();
    GameObject& detector = detectorRect.gameObject();
    // Fully transparent: the detector is stretched over the whole canvas and must not hide the
    // field.
    detector.AddComponent<engine::ui::Image>().color = engine::Colors::clear;
    auto& controls = detector.AddComponent<Controls>();
    controls.force = PlayTuning::Force;
    // The pivot and the hint below are made without a parent, so they lie in the world with the
    // ball and not on the controls' canvas.
    GameObject& pivot = GameObject::Create("BallDrag");
    controls.ballDrag = &pivot;
    controls.ballFx = &BuildAim(pivot);
    GameObject& hint = GameObject::Create("PullFurther");
    // Shared by the letters and their rim, so text, size and anchor can't drift apart; the colour
    // and the sorting order are what differ.
    const auto line = [](GameObject& object, engine::Color color, int order) {
        auto& text = object.AddComponent<engine::TextMesh>();
        text.text = "PULL FURTHER";
        text.fontSize = 48;
        text.characterSize = 0.014f;
        text.anchor = engine::TextAnchor::MiddleCenter;
        text.color = color;
        text.sortingOrder = order;
    };
    line(hint, {1.0f, 1.0f, 1.0f, 1.0f}, 29);
    // A dark rim around the letters keeps them readable on the sand and the sky alike.
    constexpr float rim = 0.035f;
    // Four dark copies, each shifted 0.035 units along both axes towards a corner, show around the
    // letters as an outline. Their order, 28 against 29, keeps them underneath.
    for (const glm::vec2 offset : {glm::vec2(-rim, -rim), glm::vec2(rim, -rim), glm::vec2(-rim, rim), glm::vec2(rim, rim)}) {
        GameObject& shade = GameObject::Create("Rim", &hint.transform());
        shade.transform().SetLocalPosition({offset, 0.001f});
        line(shade, {0.13f, 0.15f, 0.24f, 0.9f}, 28);
    }
    // The rim copies are children of the hint, so this one switch hides and shows them together
    // with the letters.
    hint.SetActive(false);
    controls.pullFurtherHint = &hint;
    return controls;
}

// Answers the UI's pop-up layer.
engine::Transform* BuildHud(Controls& controls, GameSystem& system) {
    // A missing template is logged and answered with null, which BuildPlayScene passes on as
    // `popups`; the other parts of the scene are still built.
    const engine::Template* ui = engine::Resources::Load(UiTemplates::PlayUi);
    if (!ui) {
        engine::LogError("Play scene: no HUD template \"" + std::string(UiTemplates::PlayUi) + "\"");
        return nullptr;
    }
    GameObject& hud = engine::Instantiate(*ui);
    // The template is made without knowledge of this scene, so its retry hints get their game
    // system here.
    for (RetryTextUI* hint : hud.GetComponentsInChildren<RetryTextUI>(true)) hint->gameSystem = &system;
    // The button is found by its object's name: if "ResetBall" is renamed in the template, no
    // listener is added and nothing reports it.
    for (engine::ui::Button* button : hud.GetComponentsInChildren<engine::ui::Button>(true))
        if (button->gameObject().name == "ResetBall")
            button->onClick.AddListener([ref = engine::Ref<Controls>(&controls)] {
                // Tested at each press, because the listener holds a Ref and the controls may be
                // gone by then; the press then does nothing.
                if (ref) ref->ResetBall();
            }, &controls);
    return hud.transform().Find("Popups");
}

void BuildBanner() {
    GameObject& plane = GameObject::Create("Avion");
    // The same point as the first key of the flight below, so the plane doesn't jump when the clip
    // starts.
    plane.transform().SetPosition({-9.0f, 5.6f, -1.0f});
    auto& planeSprite = plane.AddComponent<engine::SpriteRenderer>();
    planeSprite.sprite = PlayArt::Plane();
    planeSprite.sortingOrder = 30;
    GameObject& cloth = GameObject::Create("Banner", &plane.transform());
    // The cloth is 4 units wide, so centred at -3 it spans -5 to -1 and meets the left edge of the
    // plane's 2-unit picture.
    cloth.transform().SetLocalPosition({-3.0f, 0.0f, 0.0f});
    auto& clothSprite = cloth.AddComponent<engine::SpriteRenderer>();
    clothSprite.sprite = PlayArt::Pennant();
    clothSprite.sortingOrder = 30;
    GameObject& text = GameObject::Create("Content", &cloth.transform());
    // The swallow-tail cuts into the left end, so at mid height the middle of the visible cloth is
    // near x = 0.17, not 0.
    text.transform().SetLocalPosition({0.15f, 0.0f, -0.01f});
    auto& mesh = text.AddComponent<engine::TextMesh>();
    mesh.fontSize = 48;
    mesh.characterSize = 0.0125f;
    mesh.color = {0.17f, 0.18f, 0.26f, 1.0f};
    mesh.sortingOrder = 31;
    // The mesh has no text yet; AvionUI reaches it through `Content`.
    plane.AddComponent<AvionUI>().Content = &mesh;
    // The plane crosses the top of the field once, trailing the greeting.
    auto fly = std::make_shared<engine::AnimationClip>("Fly");
    // Both ends lie outside the canvas, which spans -5.4 to 5.4. At x = -9 the plane's picture
    // ends at -8; at x = 14 the cloth's far end, 5 units behind, is at 9. A longer banner needs a
    // later end point.
    fly->AnimatePosition("", {{0.0f, {-9.0f, 5.6f, -1.0f}}, {4.5f, {14.0f, 5.9f, -1.0f}}});
    // Constant interpolation holds the value at 1 until 4.5 seconds and then drops it to 0, so the
    // plane, with the banner under it, is switched off when the flight ends.
    fly->SetCurve("", engine::AnimatedProperty::Active, engine::AnimationCurve({{0.0f, 1.0f}, {4.5f, 0.0f}},
                                                                                engine::Interpolation::Constant));
    plane.AddComponent<engine::Animation>().AddClip(fly);
}

void BuildFingerGlow() {
    GameObject& glow = GameObject::Create("TrailTouch");
    auto& sprite = glow.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = PlayArt::Glow();
    sprite.color = {1.0f, 1.0f, 1.0f, 0.35f};
    // Under the pull-further hint (28 and 29) and the banner (30 and 31).
    sprite.sortingOrder = 25;
    glow.AddComponent<TrailTouch>();
}

}  // namespace

// Kept out of the anonymous namespace because the layout scene builds its stage with it too.
// Callers run AddInitializer first, since the stage art reads the current board from the hub. The
// materials are PlayArt's shared ones, so recolouring them changes whatever is drawn with them.
void BuildStage(engine::Camera& cam) {
    GameObject& sun = GameObject::Create("Sun");
    auto& sunSprite = sun.AddComponent<engine::SpriteRenderer>();
    sunSprite.sortingOrder = -90;
    GameObject& stage = GameObject::Create("Stage");
    auto& stages = stage.AddComponent<StagesController>();
    stages.sun = &sunSprite;
    stages.cam = &cam;
    stages.background = PlayArt::BackgroundMaterial();
    stages.wallsMat = PlayArt::WallsMaterial();
    stages.obstaclesMat = PlayArt::ObstaclesMaterial();
}

// When adding a step, place it after what it depends on: below AddInitializer if it reads the
// definition, below BuildControls if it listens to the launch channel, and below BuildHud if it
// needs the pop-up layer.
void BuildPlayScene(engine::Scene& /*scene*/) {
    AddInitializer();  // first, so the hub has the definition before the set-up reads it
    engine::Camera& cam = BuildCamera();
    if (const engine::Template* field = engine::Resources::Load(PlayTemplates::Field)) engine::Instantiate(*field);
    BuildStage(cam);

    SoundsController* sounds = BuildSounds();
    BuildLevelManager(sounds);
    // The controls renew their launch channel at creation: everything that listens to it is made after.
    Controls& controls = BuildControls();

    GameObject& setup = GameObject::Create("GameSystem");
    auto& system = setup.AddComponent<GameSystem>();
    // Finds the component BuildCamera added to the camera's object, so that helper must keep
    // adding it.
    system.Cam = cam.GetComponent<CameraFollow>();
    system.PlayerTemplate = engine::Resources::Load(PlayTemplates::Player);
    system.EndingTemplate = engine::Resources::Load(PlayTemplates::Ending);
    system.LoadingScreenTemplate = engine::Resources::Load(UiTemplates::LoadingScreen);

    // Needs both the controls and the game system, which it wires into the HUD's reset button and
    // retry hints.
    engine::Transform* popups = BuildHud(controls, system);
    AddModeHud();
    AddVersusHud();
    AddComboAndSkills(system, sounds);
    BuildBanner();
    BuildFingerGlow();
    AddPlayTutorials(popups);
#ifndef NDEBUG
    // Takes the same controls object that the scene plays with, in builds without NDEBUG, matching
    // the guard around the include.
    BuildTuningPanel(controls);
#endif
}

}  // namespace quobble

#include "content/home/HomeScene.h"

#include "content/DefinitionAsset.h"
#include "content/home/BoardArea.h"
#include "content/home/HomeContent.h"
#include "content/home/HomeTutorials.h"
#include "content/sounds/GameSounds.h"
#include "content/ui/PopupLayout.h"
#include "content/ui/TutorialContent.h"
#include "content/ui/UiArt.h"
#include "content/ui/UiBuilder.h"
#include "content/ui/UiClips.h"
#include "content/ui/UiContent.h"
#include "content/ui/UiStyle.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "puzzle/Board.h"
#include "services/ConsentPopup.h"
#include "ui/ButtonScreenOpener.h"
#include "ui/CoinsAnimator.h"
#include "ui/CoinsViewer.h"
#include "ui/DevelopmentObject.h"
#include "ui/HomeUi.h"
#include "ui/MenuTutorial.h"
#include "ui/Message_Screen.h"
#include "ui/RatePopup.h"
#include "ui/TopBar.h"
#include "ui/UiLayer.h"

namespace quobble {

namespace {

using engine::ui::RectTransform;
using namespace UiBuilder;
using namespace PopupLayout;

constexpr glm::vec2 Centre{0.5f, 0.5f};
constexpr glm::vec2 Top{0.5f, 1.0f};
constexpr glm::vec2 Left{0.0f, 0.5f};
constexpr glm::vec2 Right{1.0f, 0.5f};

const ButtonColors HudColors{UiStyle::Panel, UiStyle::NeutralDark};
const ButtonColors ShopColors{UiStyle::Confirm, UiStyle::ConfirmDark};

engine::GameObject& InstantiateOrLog(const char* path, engine::Transform* parent) {
    if (const engine::Template* source = engine::Resources::Load(path)) return engine::Instantiate(*source, parent);
    engine::LogError(std::string("Home scene: there is no template \"") + path + "\"");
    return engine::GameObject::Create(path, parent);
}

// A round button that opens a pop-up template on its first tap and reuses it afterwards.
engine::ui::Button& AddOpenerButton(RectTransform& node, ButtonColors colors, const engine::Template* popup,
                                    const std::function<void(RectTransform& face)>& content) {
    engine::ui::Button& button = AddButton(node, colors, static_cast<int>(node.sizeDelta().x * 0.5f), content);
    node.gameObject().AddComponent<ButtonScreenOpener>().popupTemplate = popup;
    return button;
}

void AddGlyph(RectTransform& face, const char* glyph, float size, engine::Color colour) {
    AddText(Fill("Glyph", face.transform()), glyph, {size, colour});
}

// The coin balance on a pill, the shop's "+" at its end; it pops when a count-up starts.
CoinsViewer& BuildCoins(RectTransform& bar) {
    RectTransform& pill = Node("Coins", bar.transform(), Left, {250, 0}, {400, 124});
    AddRounded(pill, 62, UiStyle::HudPill);
    AddImage(Node("Coin", pill.transform(), Left, {40, 0}, {150, 150}), UiArt::IconSprite(UiArt::Icon::Coin),
             UiStyle::White);
    RectTransform& amount = Fill("Amount", pill.transform());
    amount.SetSizeDelta({-250, 0});
    amount.SetAnchoredPosition({-5, 0});
    engine::ui::Text& text = AddText(amount, "0", {74, UiStyle::White});

    auto& viewer = pill.gameObject().AddComponent<CoinsViewer>();
    viewer.displayText = &text;
    viewer.receiveAnimation = &AddAnimation(pill.gameObject(), {UiClips::CounterPop()}, false);
    auto& sound = pill.gameObject().AddComponent<engine::AudioSource>();
    sound.clip = GameSounds::Get("coin");
    sound.loop = true;  // it rings until the count-up stops it
    sound.playOnAwake = false;
    sound.outputAudioMixerGroup = "Effects";
    viewer.recieveSound = &sound;

    RectTransform& shop = Node("ShopButton", pill.transform(), Right, {-6, 0}, {110, 110});
    AddOpenerButton(shop, ShopColors, engine::Resources::Load(HomeTemplates::ShopScreen),
                    [](RectTransform& face) { AddGlyph(face, "+", 84, UiStyle::White); });
    return viewer;
}

TopBar& BuildTopBar(RectTransform& screen) {
    RectTransform& bar = Node("TopBar", screen.transform(), Top, {0, -115}, {1080, 230});
    auto& topBar = bar.gameObject().AddComponent<TopBar>();
    topBar.coinsViewer = &BuildCoins(bar);

    RectTransform& settings = Node("SettingsButton", bar.transform(), Right, {-110, 0}, {UiStyle::HudButton, UiStyle::HudButton});
    const engine::Template* settingsScreen = engine::Resources::Load(HomeTemplates::SettingsScreen);
    AddOpenerButton(settings, HudColors, settingsScreen,
                    [](RectTransform& face) { AddGlyph(face, "⚙", 96, UiStyle::Navy); });
    // Shown once the game has a settings pop-up to open.
    settings.gameObject().SetActive(settingsScreen != nullptr);

    RectTransform& testing = Node("TestingButton", bar.transform(), Right, {-280, 0}, {UiStyle::HudButton, UiStyle::HudButton});
    AddOpenerButton(testing, HudColors, engine::Resources::Load(HomeTemplates::TestingScreen),
                    [](RectTransform& face) { AddGlyph(face, "DEV", 44, UiStyle::Navy); });
    testing.gameObject().AddComponent<DevelopmentObject>();
    return topBar;
}

// Coins that burst out over the board and fly into the top bar's coin while its counter counts
// the newly earned coins up; the counter is the top bar's own, so the effect has none.
CoinsAnimator& BuildCoinFly(RectTransform& parent, engine::GameObject& target) {
    constexpr int Coins = 10;
    RectTransform& fly = Node("CoinFly", parent.transform(), Centre, {0, 200}, {0, 0});
    auto& group = fly.gameObject().AddComponent<engine::ui::CanvasGroup>();
    group.alpha = 0;  // until an effect fades it in
    group.blocksRaycasts = false;
    for (int i = 0; i < Coins; ++i)
        AddImage(Node("Coin", fly.transform(), Centre, {0, 0}, {110, 110}), UiArt::IconSprite(UiArt::Icon::Coin),
                 UiStyle::White)
            .raycastTarget = false;
    auto& animator = fly.gameObject().AddComponent<CoinsAnimator>();
    animator.radius = 16;  // the burst stays over the board
    animator.target = &target;
    auto& sound = fly.gameObject().AddComponent<engine::AudioSource>();
    sound.clip = GameSounds::Get("coin");
    sound.playOnAwake = false;
    sound.outputAudioMixerGroup = "Effects";
    animator.coinSound = &sound;
    return animator;
}

// The first start's walk-through of the home screen's buttons: the shop, the settings, and Play
// last, since Play leaves the scene. Each copy lies over its button with the finger on it, above
// the screen and under the pop-ups the buttons open; nothing else is blocked.
struct TutorialStep {
    engine::GameObject* button;
    const char* caption;
};

MenuTutorial& BuildMenuTutorial(RectTransform& parent, const std::vector<TutorialStep>& steps) {
    RectTransform& layer = Fill("MenuTutorial", parent.transform());
    auto& tutorial = layer.gameObject().AddComponent<MenuTutorial>();
    // The copies go under the finger.
    tutorial.ParentCanvas = &Fill("Buttons", layer.transform()).gameObject();
    for (const TutorialStep& step : steps)
        if (step.button && step.button->activeSelf()) {
            tutorial.TutorialButons.emplace_back(step.button);
            tutorial.Captions.emplace_back(step.caption);
        }
    RectTransform& finger = Node("Finger", layer.transform(), Centre, {0, 0}, {0, 0});
    finger.gameObject().AddComponent<engine::ui::CanvasGroup>().blocksRaycasts = false;  // presses reach the copy
    // The tip rests on the button's lower right, clear of its label. (The tutorial content may not
    // be registered; the copies alone still lead the way.)
    tutorial.handOffset = {25, -55};
    if (const engine::Template* tip = engine::Resources::Load(TutorialTemplates::Finger))
        if (auto* tipRect = engine::Instantiate(*tip, &finger.transform()).GetComponent<RectTransform>()) {
            tipRect->SetAnchoredPosition(tutorial.handOffset);
            tutorial.Hand = &tipRect->gameObject();
        }
    // Clear of the hand, which hangs below its tip.
    RectTransform& caption = Node("Caption", finger.transform(), Centre, {0, 0}, {440, 100});
    AddRounded(caption, 50, UiStyle::HudPill);
    tutorial.Caption = &AddText(caption, "", {56, UiStyle::White});
    tutorial.captionGap = 340;
    caption.gameObject().SetActive(false);
    tutorial.Finger = &finger.gameObject();
    layer.gameObject().SetActive(false);  // shown while the walk-through runs
    return tutorial;
}

void BuildHomeUi() {
    engine::GameObject& root = engine::GameObject::Create("HomeUi");
    MakeCanvas(root, 10);
    auto& ui = root.AddComponent<HomeUi>();

    RectTransform& screen = Fill("Screen", root.transform());
    Board& board = BuildBoardArea(screen);
    AddPuzzleTutorials(board, screen);
    ui.hud.uiLayer = &screen.gameObject().AddComponent<UiLayer>();
    TopBar& topBar = BuildTopBar(screen);
    ui.hud.elements.emplace_back(&topBar);

    RectTransform& rootRect = *root.GetComponent<RectTransform>();
    const auto barPart = [&topBar](const char* path) {
        engine::Transform* part = topBar.transform().Find(path);
        return part ? &part->gameObject() : nullptr;
    };
    if (engine::GameObject* coin = barPart("Coins/Coin")) topBar.coinsAnimator = &BuildCoinFly(rootRect, *coin);
    engine::ui::Button* play = board.playButton.Get();
    ui.menuTutorial = &BuildMenuTutorial(rootRect, {{barPart("Coins/ShopButton"), "Your coins"},
                                                    {barPart("SettingsButton"), "Settings"},
                                                    {play ? &play->gameObject() : nullptr, "Tap to play"}});

    RectTransform& popups = Fill("Popups", root.transform());
    ui.popups.uiLayer = &popups.gameObject().AddComponent<UiLayer>();
    for (const char* path : {HomeTemplates::ConsentPopup, UiTemplates::MessageScreen, HomeTemplates::RatePopup})
        ui.popups.elements.emplace_back(InstantiateOrLog(path, &popups.transform()).GetComponent<BasePopup>());
}

}  // namespace

void BuildHomeScene(engine::Scene&) {
    AddInitializer();
    // Every scene carries the overlay; a copy that finds the live one removes itself.
    InstantiateOrLog(UiTemplates::LoadingScreen, nullptr);
    BuildHomeUi();
}

}  // namespace quobble

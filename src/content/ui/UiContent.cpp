/*
 * Assembles the game's pop-ups, play HUD and loading overlay in code, and registers the function
 * that builds each template under its resource path. A builder receives an empty root, adds nodes
 * and widgets to it, then hands pointers to those widgets to the screen component that drives them
 * at run time. The pop-up builders serve twice: as templates of their own and as children of the
 * play UI. There the pop-ups are built before the HUD is filled, because the HUD's quit and
 * restart buttons open the message pop-up.
 */
#include "content/ui/UiContent.h"

#include "content/home/PieceTemplates.h"
#include "content/sounds/GameSounds.h"
#include "content/sounds/PlayWhenMade.h"
#include "content/ui/BlockInputWhileShown.h"
#include "content/ui/OfferContent.h"
#include "content/ui/PopupLayout.h"
#include "content/ui/RowLayout.h"
#include "content/ui/UiArt.h"
#include "content/ui/UiBuilder.h"
#include "content/ui/UiClips.h"
#include "content/ui/UiStyle.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "puzzle/JigsawPieceImage.h"
#include "ui/LoadingScreen.h"
#include "ui/Message_Screen.h"
#include "ui/ProgressTracker.h"
#include "ui/ReceivedRewardsScreen.h"
#include "ui/ResultScreen.h"
#include "ui/RetryTextUI.h"
#include "ui/RoundText.h"
#include "ui/UiLayer.h"
#include "ui/UiManager.h"

namespace quobble {
namespace {

using engine::ui::RectTransform;
using namespace UiBuilder;
using namespace PopupLayout;

const ButtonColors HudColors{UiStyle::Panel, UiStyle::NeutralDark};
const ButtonColors ResetColors{UiStyle::Title, UiStyle::TitleDark};
const ButtonColors RetryColors{UiStyle::Gold, UiStyle::TitleDark};

// The body text starts empty and `type` is just the starting message. In the play UI one such
// pop-up serves both quit and restart, with the type passed to Setup when it is opened.
void BuildMessageScreen(engine::GameObject& root, MessageType type) {
    PopupParts parts = BuildPopup(root, {920, 860}, "OK");
    engine::ui::Text& body = AddText(*parts.body, "", {UiStyle::BodySize, UiStyle::Body, false});
    body.lineSpacing = 1.15f;
    auto& message = root.AddComponent<Message_Screen>();
    message._currentMessage = type;
    WirePopup(message, parts, &body);
    AddCloseButton(message, parts);
}

// The won pieces over the coins (the coins alone when no piece was won); CONTINUE, and RETRY
// beside it after a lost level.
void BuildResultScreen(engine::GameObject& root) {
    constexpr float PieceCell = 170;  // a piece's own cell on the card
    constexpr int PieceSlots = 3;     // the most a level pays
    PopupParts parts = BuildPopup(root, {920, 1060}, "CONTINUE");
    auto& screen = root.AddComponent<ResultScreen>();
    screen.winOpenDelay = 0.5f;

    // The pieces row and the coin amount are both made at {0, 0}; the vertical RowLayout on their
    // parent is there to space them.
    RectTransform& column = Fill("Rewards", parts.body->transform());
    auto& columnLayout = column.gameObject().AddComponent<RowLayout>();
    columnLayout.vertical = true;
    columnLayout.spacing = 300;
    RectTransform& pieces = Node("Pieces", column.transform(), Centre, {0, 0}, {800, 280});
    pieces.gameObject().AddComponent<RowLayout>().spacing = 280;
    for (int i = 0; i < PieceSlots; ++i) {
        // A slot is three cells wide, 510, while the row steps by 280, so neighbouring slots
        // overlap by 230. The images ignore the pointer.
        RectTransform& slot = Node("Piece", pieces.transform(), Centre, {0, 0}, {3 * PieceCell, 3 * PieceCell});
        auto& image = slot.gameObject().AddComponent<JigsawPieceImage>();
        image.material = PieceTemplates::PieceMaterial();
        image.outlineMaterial = PieceTemplates::OutlineMaterial();
        image.shadowMaterial = PieceTemplates::ShadowMaterial();
        image.raycastTarget = false;
        screen.pieceImages.emplace_back(&image);
    }
    // The screen gets the row's object as well as the single images, so the whole row can be
    // switched off when no piece was won.
    screen.piecesRow = &pieces.gameObject();
    engine::ui::Text& amount = AddCoinAmount(column, {0, 0});

    // Two buttons side by side keep a margin to the card's edges, their labels one in from theirs;
    // RETRY's label is dark, to read on the gold.
    constexpr glm::vec2 ButtonSize{380, 170};
    constexpr float PairLabelSize = 54;
    RectTransform& buttons = Node("Buttons", parts.panel->transform(), Bottom, {0, 140}, {800, 170});
    // Spacing runs from centre to centre: 380 + 30 = 410 leaves a gap of 30. The pair is then 790
    // wide, which leaves 65 on either side of the 920 wide card.
    buttons.gameObject().AddComponent<RowLayout>().spacing = ButtonSize.x + 30;
    RectTransform& retry = Node("RetryButton", buttons.transform(), Centre, {0, 0}, ButtonSize);
    engine::ui::Text* retryLabel = nullptr;
    // The label pointer is filled during this call, so it can be used right after it without a
    // check.
    screen.RetryButton = &AddLabelButton(retry, RetryColors, "RETRY", &retryLabel);
    retryLabel->fontSize = PairLabelSize;
    retryLabel->color = UiStyle::Navy;
    // Hidden from the start; the screen holds the button through RetryButton and can show it after
    // a lost level.
    retry.gameObject().SetActive(false);
    auto& confirm = *parts.confirm->gameObject().GetComponent<RectTransform>();
    // The confirm button was placed by BuildPopup for a card with one button. Moving it with
    // `false` keeps its local values rather than its place on screen, so anchors, pivot and size
    // are set anew to match RETRY in the row.
    confirm.transform().SetParent(&buttons.transform(), false);
    confirm.SetAnchors(Centre, Centre);
    confirm.SetPivot(Centre);
    confirm.SetSizeDelta(ButtonSize);
    if (parts.confirmLabel) parts.confirmLabel->fontSize = PairLabelSize;
    // The coin amount is the text wired to the pop-up here, where the message and reward pop-ups
    // wire their body text.
    WirePopup(screen, parts, &amount);
}

void BuildReceivedRewardsScreen(engine::GameObject& root) {
    PopupParts parts = BuildPopup(root, {920, 900}, "CLAIM");
    parts.title->SetText("REWARD");
    RectTransform& message = Node("Message", parts.body->transform(), Top, {0, -60}, {760, 140});
    engine::ui::Text& description = AddText(message, "", {UiStyle::BodySize, UiStyle::Body, false});
    auto& screen = root.AddComponent<ReceivedRewardsScreen>();
    // The amount has its own field on this screen, since the text passed to WirePopup is the
    // description.
    screen.currencyAmountText = &AddCoinAmount(*parts.body, {0, -60});
    WirePopup(screen, parts, &description);
}

// ---- Play scene HUD --------------------------------------------------------------------------

// A pill with a line of text on it; the text sits on the pill's own object.
engine::ui::Text& AddPill(RectTransform& node, const std::string& text, float size, float height) {
    AddRounded(node, static_cast<int>(height * 0.5f), UiStyle::HudPill);
    return AddText(node, text, {size, UiStyle::White});
}

void OpenMessage(engine::Ref<Message_Screen> message, MessageType type) {
    // The reference is looked up at the moment of the click, and nothing happens when it no longer
    // yields a screen.
    if (auto* screen = message.Get()) screen->Setup(static_cast<int>(type));
}

void BuildHud(RectTransform& hud, engine::Ref<Message_Screen> message) {
    hud.gameObject().AddComponent<UiLayer>();

    RectTransform& counter = Node("RoundCounter", hud.transform(), Top, {0, -120}, {300, 120});
    // The tracker sits on the HUD rather than on the counter, so that it stays active while the
    // counter is switched off. RoundText below follows the same pattern. Counter and round text
    // share one spot at the top, and both start hidden.
    auto& tracker = hud.gameObject().AddComponent<ProgressTracker>();
    tracker.ProgressText = &AddPill(counter, "", 68, 120);
    AddAnimation(counter.gameObject(), {UiClips::CounterPop()}, false);
    tracker.SoundSource = &counter.gameObject().AddComponent<engine::AudioSource>();
    tracker.SoundSource->playOnAwake = false;
    counter.gameObject().SetActive(false);

    RectTransform& round = Node("RoundText", hud.transform(), Top, {0, -120}, {360, 120});
    auto& roundText = hud.gameObject().AddComponent<RoundText>();
    roundText.text = &AddPill(round, "Round 1", 64, 120);
    round.gameObject().SetActive(false);

    RectTransform& quit = Node("QuitButton", hud.transform(), TopLeft, {120, -120}, {UiStyle::HudButton, UiStyle::HudButton});
    // The listener runs long after this function has returned, so it captures the reference by
    // value. The restart button does the same.
    AddIconButton(quit, HudColors, UiArt::Icon::Home, UiStyle::Navy)
        .onClick.AddListener([message] { OpenMessage(message, MessageType::quit); });
    RectTransform& restart = Node("RestartButton", hud.transform(), TopRight, {-120, -120},
                                  {UiStyle::HudButton, UiStyle::HudButton});
    AddIconButton(restart, HudColors, UiArt::Icon::Restart, UiStyle::Navy)
        .onClick.AddListener([message] { OpenMessage(message, MessageType::restart); });

    // The play scene binds this button to its Controls::ResetBall.
    RectTransform& reset = Node(UiTemplates::ResetBallButton, hud.transform(), BottomRight, {-130, 150}, {180, 180});
    AddIconButton(reset, ResetColors, UiArt::Icon::Undo, UiStyle::White);

    // The hint bobs inside its placed slot, above the reset button it points to.
    RectTransform& hintSlot = Node("RetryHint", hud.transform(), Bottom, {0, 360}, {940, 110});
    RectTransform& bubble = Fill("Bubble", hintSlot.transform());
    AddPill(bubble, "STUCK? TAP RESET TO TRY AGAIN", 44, 110);
    AddAnimation(bubble.gameObject(), {UiClips::Bob(14, 1.4f)}, true);
    auto& retry = hud.gameObject().AddComponent<RetryTextUI>();
    // The slot, not the bubble, is what gets shown and hidden, so the bubble's animation goes with
    // it.
    retry.retryText = &hintSlot.gameObject();
    hintSlot.gameObject().SetActive(false);
}

void BuildPlayUi(engine::GameObject& root) {
    MakeCanvas(root, 10);
    auto& ui = root.AddComponent<UiManager>();

    // The HUD node is created ahead of the pop-ups node to come first among the root's children,
    // though its contents are built last.
    RectTransform& hud = Fill("Hud", root.transform());
    RectTransform& popups = Fill("Popups", root.transform());
    ui.popups.uiLayer = &popups.gameObject().AddComponent<UiLayer>();

    auto& messageRoot = RectTransform::Create("Message_Screen", &popups.transform()).gameObject();
    BuildMessageScreen(messageRoot, MessageType::none);
    auto& resultRoot = RectTransform::Create("ResultScreen", &popups.transform()).gameObject();
    BuildResultScreen(resultRoot);
    auto& rewardsRoot = RectTransform::Create("ReceivedRewardsScreen", &popups.transform()).gameObject();
    BuildReceivedRewardsScreen(rewardsRoot);
    // Looking up BasePopup works because each builder above has already put its own screen
    // component on the root. A new pop-up has to be built before this loop and added to the list.
    for (engine::GameObject* popup : {&messageRoot, &resultRoot, &rewardsRoot})
        ui.popups.elements.emplace_back(popup->GetComponent<BasePopup>());
    AddOfferUi(ui, hud, popups);

    BuildHud(hud, messageRoot.GetComponent<Message_Screen>());
}

// ---- Loading overlay -------------------------------------------------------------------------

void BuildLoadingScreen(engine::GameObject& root) {
    MakeCanvas(root, 1000);
    auto& group = root.AddComponent<engine::ui::CanvasGroup>();
    // The overlay starts invisible and lets the pointer through. Without the second setting its
    // full-screen background, which takes the pointer, could block the UI below while unseen.
    group.alpha = 0;
    group.blocksRaycasts = false;
    root.AddComponent<BlockInputWhileShown>();
    AddAnimation(root, {UiClips::LoadingScreenIn(), UiClips::LoadingScreenOut()}, false);
    auto& audio = root.AddComponent<engine::AudioSource>();
    audio.clip = GameSounds::Get("slide");
    audio.playOnAwake = false;
    audio.outputAudioMixerGroup = "Effects";

    RectTransform& rect = *root.GetComponent<RectTransform>();
    AddImage(Fill("Background", rect.transform()), UiArt::VerticalGradient(UiStyle::LoadingTop, UiStyle::LoadingBottom),
             UiStyle::White, true);

    // The slot holds the place and the ball moves inside it, since Bob animates the local
    // position. At rest the ball's lower edge is at 260 - 110 = 150, 30 above the title's box, and
    // it rises by 90.
    RectTransform& ballSlot = Node("BallSlot", rect.transform(), Centre, {0, 260}, {220, 220});
    RectTransform& ball = Fill("Ball", ballSlot.transform());
    AddImage(ball, UiArt::IconSprite(UiArt::Icon::Ball), UiStyle::White);
    AddAnimation(ball.gameObject(), {UiClips::Bob(90, 0.8f)}, true);

    AddText(Node("Title", rect.transform(), Centre, {0, 20}, {1000, 200}), "QUOBBLE", {150, UiStyle::White});
    AddText(Node("Loading", rect.transform(), Centre, {0, -420}, {800, 90}), "LOADING...", {56, UiStyle::Gold});

    RectTransform& track = Node("Bar", rect.transform(), Centre, {0, -540}, {760, 64});
    AddRounded(track, 32, engine::Color(0, 0, 0, 0.35f));
    auto& bar = track.gameObject().AddComponent<engine::ui::Scrollbar>();
    // The scrollbar serves as a progress display, so the player must not be able to drag it.
    bar.interactable = false;
    RectTransform& handle = Fill("Handle", track.transform());
    // Takes 8 off the top and bottom of the 64 high track, leaving 48; the radius of 24 is half of
    // that, as 32 is half of the track.
    handle.SetSizeDelta({0, -16});  // the bar sets the handle's width through its anchors
    AddRounded(handle, 24, UiStyle::Gold);
    bar.handleRect = &handle;
    // Set after handleRect, so that there is a handle to size; at 0 the bar starts empty.
    bar.SetSize(0);

    auto& loading = root.AddComponent<LoadingScreen>();
    loading.bar = &bar;
    AddAdvertisements(root);

    // The overlay outlives every scene, so the music it carries plays on through scene changes.
    engine::GameObject& musicObject = engine::GameObject::Create("Music", &root.transform());
    auto& music = musicObject.AddComponent<engine::AudioSource>();
    music.clip = GameSounds::IfMade("music");
    // Made in the background at the start: it plays once it is there.
    music.playOnAwake = music.clip != nullptr;
    // Just one of two ways starts the music: playOnAwake when the clip is ready, or PlayWhenMade,
    // given the sound's name, when it is not. Loop, volume and mixer group are set in both cases.
    if (!music.clip) musicObject.AddComponent<PlayWhenMade>().sound = "music";
    music.loop = true;
    music.volume = 0.5f;  // the loop is mastered as loud as the effects
    music.outputAudioMixerGroup = "Music";
}

}  // namespace

void RegisterUiContent() {
    engine::Resources::Register(UiTemplates::LoadingScreen, BuildLoadingScreen);
    engine::Resources::Register(UiTemplates::PlayUi, BuildPlayUi);
    // BuildMessageScreen takes a message type besides the root, so a lambda fixes it to none; the
    // other builders already have the form that is registered.
    engine::Resources::Register(UiTemplates::MessageScreen, [](engine::GameObject& root) {
        BuildMessageScreen(root, MessageType::none);
    });
    engine::Resources::Register(UiTemplates::ResultScreen, BuildResultScreen);
    engine::Resources::Register(UiTemplates::ReceivedRewardsScreen, BuildReceivedRewardsScreen);
}

}  // namespace quobble

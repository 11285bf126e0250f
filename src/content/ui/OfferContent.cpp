/*
 * Builds the advertising and paid-continue UI as trees of nodes and hands them to the components
 * that run them. The house ad is a template: it is registered under a path and loaded from there
 * when the ad services are added, so registration has to come first. The play UI's offers are
 * built straight into the scene instead, the windows under the pop-ups rectangle and the lives row
 * under the HUD. The builders share one pattern: make a node, store its pointer in the controlling
 * component, and switch off what must not show at the start.
 */
#include "content/ui/OfferContent.h"

#include <string>

#include "content/ui/PopupLayout.h"
#include "content/ui/UiArt.h"
#include "content/ui/UiBuilder.h"
#include "content/ui/UiStyle.h"
#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "modes/LivesSystem.h"
#include "services/AdsManager.h"
#include "services/NetworkAds.h"
#include "services/ads/HouseAd.h"
#include "services/ads/LocalAdNetwork.h"
#include "ui/ContinuePayingUI.h"
#include "ui/RewardedAd_Screen.h"
#include "ui/UiManager.h"

namespace quobble {
namespace {

using engine::ui::RectTransform;
using namespace UiBuilder;
using namespace PopupLayout;

const ButtonColors CloseColors{UiStyle::Neutral, UiStyle::NeutralDark};
const ButtonColors PayColors{UiStyle::Confirm, UiStyle::ConfirmDark};
const ButtonColors DeclineColors{UiStyle::Neutral, UiStyle::NeutralDark};

// The ids of the build: the local network serves any of them.
NetworkAdsIDHolders LocalIds() {
    return {"quobble-local-app", {"house-interstitial"}, {"house-rewarded"}, {"house-banner"}};
}

// MakeCanvas gives the root its RectTransform, which is why the rectangle can be fetched and
// dereferenced right after it without a null check. The HouseAd component is added before the
// parts it points to, and its fields are filled in as those parts are made.
void BuildHouseAd(engine::GameObject& root) {
    MakeCanvas(root, 5000);  // above the loading overlay
    RectTransform& rect = *root.GetComponent<RectTransform>();
    rect.Stretch();
    AddImage(Fill("Background", rect.transform()), UiArt::VerticalGradient(UiStyle::LoadingTop, UiStyle::LoadingBottom),
             UiStyle::White, true);
    AddImage(Node("Picture", rect.transform(), Centre, {0, 330}, {520, 520}), UiArt::IconSprite(UiArt::Icon::Ball),
             UiStyle::White);

    auto& ad = root.AddComponent<HouseAd>();
    ad.title = &AddText(Node("Title", rect.transform(), Centre, {0, -80}, {1000, 200}), "QUOBBLE", {150, UiStyle::White});
    AddText(Node("Tagline", rect.transform(), Centre, {0, -280}, {900, 200}), "DRAG, LAUNCH, SCORE!\nPLAY FREE NOW",
            {64, UiStyle::Gold});
    AddText(Node("AdTag", rect.transform(), {0, 1}, {110, -90}, {140, 80}), "AD", {48, UiStyle::White});

    // Countdown and close button share one spot in the corner. The button starts switched off, so
    // the seconds are what shows there first; at 130 against 120 pixels it covers the pill once it
    // is active.
    RectTransform& countdown = Node("Countdown", rect.transform(), TopRight, {-110, -110}, {120, 120});
    // Radius 60 is half of the 120 pixel side, which makes the pill a circle.
    AddRounded(countdown, 60, UiStyle::HudPill);
    ad.countdownText = &AddText(Fill("Seconds", countdown.transform()), "", {64, UiStyle::White});

    RectTransform& close = Node("CloseButton", rect.transform(), TopRight, {-110, -110}, {130, 130});
    ad.closeButton = &AddIconButton(close, CloseColors, UiArt::Icon::Close, UiStyle::White);
    close.gameObject().SetActive(false);

    RectTransform& info = Node("RequestInfo", rect.transform(), BottomLeft, {260, 60}, {480, 70});
    engine::ui::Text& infoText = AddText(info, "", {40, UiStyle::White, false});
    infoText.alignment = engine::TextAnchor::MiddleLeft;
    ad.requestInfo = &infoText;
    // Switched off with an empty text, so the ad shows no request line until something fills it in
    // and activates it.
    info.gameObject().SetActive(false);
}

// ---- Play UI ---------------------------------------------------------------------------------

void BuildOfferScreen(engine::GameObject& root) {
    // The card comes first, because the screen component needs its parts: the pictures hang under
    // the body, and WirePopup passes on the title and the confirm button.
    PopupParts parts = BuildPopup(root, {920, 1100}, "WATCH");
    parts.title->SetText("WAIT!");
    auto& screen = root.AddComponent<RewardedAd_Screen>();

    const UiArt::Icon pictures[] = {UiArt::Icon::Ball, UiArt::Icon::Coin, UiArt::Icon::Restart};
    const engine::Color tints[] = {UiStyle::Title, UiStyle::Gold, UiStyle::Navy};
    // The pictures lie on top of one another at the same place and all start inactive. The loop
    // index is also the DescriptionGraphic slot, so the order of the two arrays above decides
    // which picture and tint a slot gets; reordering them changes what the screen shows for that
    // slot.
    for (size_t i = 0; i < 3; ++i) {
        RectTransform& picture = Node("Picture" + std::to_string(i), parts.body->transform(), Top, {0, -130}, {220, 220});
        AddImage(picture, UiArt::IconSprite(pictures[i]), tints[i]);
        picture.gameObject().SetActive(false);
        screen.DescriptionGraphic[i] = &picture.gameObject();
    }
    // The seconds are a child of the picture in slot 2, so they appear and disappear with it. The
    // loop must have filled the slot before this line reads it.
    engine::GameObject& timer = *screen.DescriptionGraphic[2];
    screen.TimerGraphicText = &AddText(Fill("Seconds", timer.GetComponent<RectTransform>()->transform()), "",
                                       {80, UiStyle::Gold});

    RectTransform& message = Node("Message", parts.body->transform(), Centre, {0, -110}, {780, 260});
    engine::ui::Text& description = AddText(message, "", {UiStyle::BodySize, UiStyle::Body, false});
    description.lineSpacing = 1.15f;
    WirePopup(screen, parts, &description);
    AddCloseButton(screen, parts);  // the decline: closing is the refusal
}

// The width fits the two buttons of the continue window: their positions are 400 apart, at x -200
// and 200, and each is 380 wide, which leaves a gap of 20.
engine::ui::Button& AddPayButton(RectTransform& parent, const char* name, glm::vec2 position, ButtonColors colors,
                                 const char* text, engine::ui::Text** label = nullptr) {
    RectTransform& node = Node(name, parent.transform(), Centre, position, {380, 160});
    return AddLabelButton(node, colors, text, label);
}

// Shade and card are siblings under the window. The closing clip is played on the card, so the
// card shrinks while the shade keeps its size.
void BuildContinueWindow(RectTransform& popups) {
    RectTransform& window = Fill("ContinueWindow", popups.transform());
    AddImage(Fill("Shade", window.transform()), nullptr, UiStyle::Backdrop, true);
    RectTransform& card = Node("Card", window.transform(), Centre, {0, 0}, {900, 760});
    AddRounded(card, static_cast<int>(UiStyle::PanelRadius), UiStyle::Panel);
    // The clip takes its name from the constant in ContinuePayingUI, so player and caller cannot
    // drift apart. It shrinks the card from full size to nothing in a quarter of a second.
    auto out = std::make_shared<engine::AnimationClip>(ContinuePayingUI::WindowOutClip);
    out->AnimateScale("", {{0.0f, glm::vec3(1.0f)}, {0.25f, glm::vec3(0.0f)}});
    AddAnimation(card.gameObject(), {out}, false);

    auto& paying = window.gameObject().AddComponent<ContinuePayingUI>();
    paying.continueWindow = &window.gameObject();
    paying.continueTextAndCounter =
        &AddText(Node("Counter", card.transform(), Top, {0, -110}, {800, 120}), "", {UiStyle::TitleSize, UiStyle::Navy});

    RectTransform& track = Node("Slider", card.transform(), Top, {0, -230}, {760, 48});
    AddRounded(track, 24, engine::Color(0, 0, 0, 0.2f));
    auto& slider = track.gameObject().AddComponent<engine::ui::Scrollbar>();
    // The scrollbar serves as a display of the remaining time, so dragging is turned off.
    slider.interactable = false;
    RectTransform& handle = Fill("Handle", track.transform());
    // The handle fills the track less 12 pixels of height: 48 - 12 = 36, and the radius of 18
    // below is half of that, which keeps the ends round.
    handle.SetSizeDelta({0, -12});
    AddRounded(handle, 18, UiStyle::Gold);
    slider.handleRect = &handle;
    paying.continueSlider = &slider;

    engine::ui::Text& cost = AddCoinAmount(card, {0, -10});
    paying.continueCostText = &cost;

    // The click handlers hold this reference and test it before the call, so a click does nothing
    // once the component is gone. Both buttons end in the same method, with true for paying and
    // false for declining.
    const engine::Ref<ContinuePayingUI> ref(&paying);
    AddPayButton(card, "Pay", {-200, -250}, PayColors, "PAY").onClick.AddListener([ref] {
        if (ref) ref->OnClick_Pay(true);
    }, &paying);
    AddPayButton(card, "Decline", {200, -250}, DeclineColors, "NO").onClick.AddListener([ref] {
        if (ref) ref->OnClick_Pay(false);
    }, &paying);
    window.gameObject().SetActive(false);
}

// LivesSystem sits on the UI manager's object and not on the holder, because the holder starts
// inactive and a component on it would be inactive too.
void BuildLives(UiManager& ui, RectTransform& hud) {
    constexpr int Icons = 5;  // the largest grant of the offer
    constexpr float Step = 96;
    RectTransform& holder = Node("Lives", hud.transform(), Top, {0, -250}, {Icons * Step, 90});
    auto& livesSystem = ui.gameObject().AddComponent<LivesSystem>();
    livesSystem.livesHolder = &holder.gameObject();
    auto lost = std::make_shared<engine::AnimationClip>("LifeLost");
    // The icon swells to 1.3 times its size in 0.12 seconds, then shrinks to nothing by 0.35.
    lost->AnimateScale("", {{0.0f, glm::vec3(1.0f)}, {0.12f, glm::vec3(1.3f)}, {0.35f, glm::vec3(0.0f)}});
    for (int i = 0; i < Icons; ++i) {
        // Half a step of margin at both ends centres the icons in the row: with a step of 96 they
        // stand at 48, 144, 240, 336 and 432 in a holder 480 wide.
        RectTransform& icon = Node("Life" + std::to_string(i), holder.transform(), {0, 0.5f},
                                   {Step * (static_cast<float>(i) + 0.5f), 0}, {80, 80});
        AddImage(icon, UiArt::IconSprite(UiArt::Icon::Ball), UiStyle::Title);
        // One clip is shared by the whole row, but the player is per icon, so a single life can
        // vanish by itself.
        AddAnimation(icon.gameObject(), {lost}, false);
        livesSystem.lives.emplace_back(&icon.gameObject());
    }
    holder.gameObject().SetActive(false);  // shown by Lives levels
}

}  // namespace

void RegisterOfferContent() { engine::Resources::Register(OfferTemplates::HouseAd, BuildHouseAd); }

// Builds the chain from the back: the network first, then the client that points to it, then the
// manager that points to the client.
void AddAdvertisements(engine::GameObject& overlay) {
    auto& network = overlay.AddComponent<LocalAdNetwork>();
    // Finds the template only if RegisterOfferContent has run before.
    network.houseAdTemplate = engine::Resources::Load(OfferTemplates::HouseAd);
#ifndef NDEBUG
    network.showRequestExtras = true;
#endif
    auto& client = overlay.AddComponent<NetworkAds>();
    client.network = &network;
    // Both id sets are the same, so the choice between test and Android ids makes no difference to
    // the local network.
    client.testAdIds = LocalIds();
    client.androidAdIds = LocalIds();
    overlay.AddComponent<AdsManager>().networkAds = &client;
}

// The offer's root is created with a RectTransform, which BuildPopup then reuses.
void AddOfferUi(UiManager& ui, RectTransform& hud, RectTransform& popups) {
    auto& offerRoot = RectTransform::Create("RewardedAd_Screen", &popups.transform()).gameObject();
    BuildOfferScreen(offerRoot);
    // The lookup by base type works only after BuildOfferScreen has added the RewardedAd_Screen.
    ui.popups.elements.emplace_back(offerRoot.GetComponent<BasePopup>());
    BuildContinueWindow(popups);
    BuildLives(ui, hud);
}

}  // namespace quobble

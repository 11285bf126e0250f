/*
 * Assembles the pop-up card that the scenes share and connects it to a pop-up component. The order
 * is fixed: BuildPopup makes the nodes and returns pointers to them, the caller adds its own
 * component and content, and WirePopup and AddCloseButton then tie the two together. The nodes
 * belong to the scene; PopupParts merely points at them.
 */
#include "content/ui/PopupLayout.h"

#include "content/ui/UiArt.h"
#include "content/ui/UiBuilder.h"
#include "content/ui/UiStyle.h"
#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/BasePopup.h"

namespace quobble::PopupLayout {

namespace {

using engine::ui::RectTransform;
using namespace UiBuilder;

const ButtonColors ConfirmColors{UiStyle::Confirm, UiStyle::ConfirmDark};
const ButtonColors CloseColors{UiStyle::Neutral, UiStyle::NeutralDark};

}  // namespace

engine::ui::Canvas& MakeCanvas(engine::GameObject& root, int sortingOrder) {
    root.AddComponent<RectTransform>();  // before any child asks for its parent's rectangle
    auto& canvas = root.AddComponent<engine::ui::Canvas>();
    canvas.sortingOrder = sortingOrder;
    return canvas;
}

engine::Animation& AddAnimation(engine::GameObject& object, std::initializer_list<UiClips::ClipPtr> clips,
                                bool playAutomatically) {
    auto& animation = object.AddComponent<engine::Animation>();
    animation.playAutomatically = playAutomatically;
    // The clips are held by shared pointer, so one clip may serve several players.
    for (const auto& clip : clips) animation.AddClip(clip);
    return animation;
}

// Works on a bare object as well as on one that already has a RectTransform, which is reused.
PopupParts BuildPopup(engine::GameObject& root, glm::vec2 panelSize, const std::string& confirmText) {
    auto& rect = root.GetComponent<RectTransform>() ? *root.GetComponent<RectTransform>()
                                                    : root.AddComponent<RectTransform>();
    rect.Stretch();
    auto& group = root.AddComponent<engine::ui::CanvasGroup>();
    // Invisible and open to touches, so a closed pop-up neither shows nor blocks what lies behind
    // it, even though its shade covers the screen.
    group.alpha = 0;
    group.blocksRaycasts = false;
    AddAnimation(root, {UiClips::ScreenIn(), UiClips::ScreenOut()}, false);

    AddImage(Fill("Shade", root.transform()), nullptr, UiStyle::Backdrop, true);

    PopupParts parts;
    parts.panel = &Node("Panel", root.transform(), Centre, {0, 0}, panelSize);
    // The negative inset makes the shadow 28 pixels larger than the panel on each side, the same
    // as its blur. It is created before the card so that the card is drawn over it.
    RectTransform& shadow = Fill("Shadow", parts.panel->transform(), -28);
    shadow.SetAnchoredPosition({0, -18});
    AddImage(shadow, UiArt::SoftShadow(static_cast<int>(UiStyle::PanelRadius), 28), UiStyle::Shadow);
    AddRounded(Fill("Card", parts.panel->transform()), static_cast<int>(UiStyle::PanelRadius), UiStyle::Panel);

    RectTransform& band = Node("TitleBand", parts.panel->transform(), Top, {0, -120}, {panelSize.x - 64, 170});
    AddRounded(band, 40, UiStyle::Title);
    parts.title = &AddText(Fill("Title", band.transform(), 12), "", {UiStyle::TitleSize, UiStyle::White});

    parts.body = &Fill("Body", parts.panel->transform());
    // Keeps the body clear of the title band and the button: a panel of 920 by 1100 gets a body of
    // 800 by 640, moved up by 20 to leave more room at the button's end.
    parts.body->SetSizeDelta({-120, -460});
    parts.body->SetAnchoredPosition({0, 20});

    RectTransform& confirm = Node("ConfirmButton", parts.panel->transform(), Bottom, {0, 140}, {560, 170});
    parts.confirm = &AddLabelButton(confirm, ConfirmColors, confirmText, &parts.confirmLabel);
    return parts;
}

// Call it once for each pop-up, since it adds an animation player to the confirm button. The
// description may be null, as for the settings, which have no such text.
void WirePopup(BasePopup& popup, const PopupParts& parts, engine::ui::Text* description) {
    popup.TitleText = parts.title;
    popup.DescriptionText = description;
    popup.ButtonText = parts.confirmLabel;
    popup.ConfirmButton = parts.confirm;
    popup.AnimedButton = &AddAnimation(parts.confirm->gameObject(), {UiClips::Pulse()}, false);
}

void AddCloseButton(BasePopup& popup, const PopupParts& parts) {
    RectTransform& close = Node("CloseButton", parts.panel->transform(), TopRight, {-20, -20}, {120, 120});
    // The handler keeps a plain reference to the pop-up, whose button hangs in the same tree.
    AddIconButton(close, CloseColors, UiArt::Icon::Close, UiStyle::White).onClick.AddListener([&popup] { popup.Close(); },
                                                                                             &popup);
}

engine::ui::Text& AddCoinAmount(RectTransform& parent, glm::vec2 position) {
    RectTransform& row = Node("Coins", parent.transform(), Centre, position, {400, 150});
    AddImage(Node("Coin", row.transform(), {0, 0.5f}, {65, 0}, {130, 130}), UiArt::IconSprite(UiArt::Icon::Coin),
             UiStyle::White);
    RectTransform& amount = Fill("Amount", row.transform());
    // Leaves 240 of the row's 400 pixels for the number and shifts it by 80, so it starts at 160,
    // to the right of the 130 pixel coin.
    amount.SetSizeDelta({-160, 0});
    amount.SetAnchoredPosition({80, 0});
    engine::ui::Text& text = AddText(amount, "0", {110, UiStyle::Navy});
    text.alignment = engine::TextAnchor::MiddleLeft;
    return text;
}

}  // namespace quobble::PopupLayout

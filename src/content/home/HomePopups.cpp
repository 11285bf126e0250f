/*
 * Fills fresh root objects with the consent, rate, shop and testing pop-ups. Each builder follows
 * the same path: BuildPopup lays out the card and returns its parts, the builder adds the body
 * text, puts the pop-up's own component on the root and lets WirePopup connect the two. After that
 * come the controls, whose pointers are stored in the component or whose clicks call its methods.
 * The code here decides only layout and wiring; what a choice does is left to the components.
 * Positions are offsets from an anchor to a node's centre, so rows in a body have negative y.
 */
#include "content/home/HomePopups.h"

#include <string>

#include "content/ui/PopupLayout.h"
#include "content/ui/UiArt.h"
#include "content/ui/UiBuilder.h"
#include "content/ui/UiStyle.h"
#include "core/Game.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "services/ConsentPopup.h"
#include "ui/LinkButton.h"
#include "ui/Message_Screen.h"
#include "ui/RatePopup.h"
#include "ui/Shop_Screen.h"
#include "ui/Testing_Screen.h"
#include "ui/UiManager.h"

namespace quobble::HomePopups {

namespace {

using engine::ui::RectTransform;
using namespace UiBuilder;
using namespace PopupLayout;

const ButtonColors ConfirmColors{UiStyle::Confirm, UiStyle::ConfirmDark};
const ButtonColors NeutralColors{UiStyle::Neutral, UiStyle::NeutralDark};
// Shared by the switch's button face and by both state sprites, so that swapping the sprite keeps
// the same corner shape. Change it here rather than in one of the places.
constexpr int SwitchRadius = 48;

// The rounded shape in one colour: the switch's two looks are sprites, not tints.
engine::SpritePtr ColouredRounded(int radius, engine::Color colour, const std::string& name) {
    const engine::SpritePtr white = UiArt::Rounded(radius);
    // This copy is what gets coloured; the white sprite from UiArt keeps its own pixels.
    engine::Image image = white->texture->image();
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            uint8_t* pixel = image.At(x, y);
            // Only red, green and blue are multiplied. Alpha stays as it is, so the soft edge of
            // the corners survives. The result is truncated: a white 255 times 0.5 gives 127.
            // Colour channels must lie between 0 and 1, or the value no longer fits the byte.
            for (int channel = 0; channel < 3; ++channel)
                pixel[channel] = static_cast<uint8_t>(pixel[channel] * colour[channel]);
        }
    auto sprite = engine::Sprite::Create(engine::Texture::FromImage(std::move(image), name), white->pixelsPerUnit,
                                         white->pivot, name);
    // Create takes no border, so it is carried over by hand. Without it the corners would stretch
    // with the button instead of keeping their shape.
    sprite->border = white->border;
    return sprite;
}

// The wording style shared by the pop-ups' explanations: body colour and slightly wider line
// spacing. The size is left to the caller because the cards differ in how much room they have.
engine::ui::Text& AddBodyText(RectTransform& node, const std::string& text, float size) {
    engine::ui::Text& body = AddText(node, text, {size, UiStyle::Body, false});
    body.lineSpacing = 1.15f;
    return body;
}

// A line of text that reacts to a tap, as a link on a web page would.
engine::ui::Button& AddTextLink(RectTransform& node, const std::string& text) {
    // A fully transparent image without a sprite, there to catch taps: the whole rectangle of the
    // node reacts, not just the letters.
    AddImage(node, nullptr, engine::Colors::clear, true);
    AddText(Fill("Label", node.transform()), text, {46, UiStyle::TitleDark});
    auto& button = node.gameObject().AddComponent<engine::ui::Button>();
    node.gameObject().AddComponent<LinkButton>();
    return button;
}

// The listener keeps a reference to the pop-up, so the pop-up must be the component that lives on
// the same card as these parts.
void CloseOnConfirm(BasePopup& popup, const PopupParts& parts) {
    parts.confirm->onClick.AddListener([&popup] { popup.Close(); }, &popup);
}

// ---- Consent ---------------------------------------------------------------------------------

engine::ui::Button& AddSwitch(RectTransform& body, const std::string& label, float y) {
    // The row is 840 wide. The caption covers 0 to 540 from its left edge; the switch, centred 130
    // from the right edge and 250 wide, covers 585 to 835, so a longer caption has 45 units to
    // spare before it runs under the switch.
    RectTransform& row = Node(label, body.transform(), Top, {0, y}, {840, 130});
    RectTransform& caption = Node("Caption", row.transform(), {0, 0.5f}, {270, 0}, {540, 120});
    AddText(caption, label, {50, UiStyle::Navy}).alignment = engine::TextAnchor::MiddleLeft;
    RectTransform& node = Node("Switch", row.transform(), {1, 0.5f}, {-130, 0}, {250, 120});
    // The face is left white so that the state sprites show their own colours.
    return AddButton(node, {UiStyle::White, UiStyle::NeutralDark}, SwitchRadius, [](RectTransform& face) {
        // "OFF" is only the text the switch is built with; the state sprites and gradients are
        // handed to ConsentPopup separately.
        AddText(Fill("State", face.transform()), "OFF", {58, UiStyle::White});
    });
}

}  // namespace

// Builds both faces of the consent card at once: the explanation and the privacy centre share one
// rectangle, and the first-choice buttons share the bottom with the confirm button. What belongs
// to the later visit starts inactive, and ConsentPopup holds the pointers it needs to swap them.
void BuildConsentPopup(engine::GameObject& root) {
    PopupParts parts = BuildPopup(root, {960, 1480}, "CONFIRM");
    parts.title->SetText("YOUR PRIVACY");
    engine::ui::Text& description =
        AddBodyText(Node("Description", parts.body->transform(), Top, {0, -150}, {840, 300}),
                    "We show ads and count how the game is played to keep Quobble free and to make it better. "
                    "Choose what you allow:",
                    48);
    auto& consent = root.AddComponent<ConsentPopup>();
    WirePopup(consent, parts, &description);
    // WirePopup gets the text component, while this field gets the object around it, so that the
    // whole explanation can be hidden when the privacy centre is shown.
    consent.Description = &description.gameObject();

    // The privacy centre takes the explanation's place when the player comes back to the pop-up,
    // clear of the title above and of the switches below.
    RectTransform& centre = Node("PrivacyCentre", parts.body->transform(), Top, {0, -150}, {840, 300});
    // Within the 840 wide centre the count covers -420 to 160 and the delete button 180 to 420,
    // measured from the middle. That leaves a gap of 20, so widening one means narrowing the
    // other.
    RectTransform& queued = Node("QueuedEvents", centre.transform(), Top, {-130, -90}, {580, 110});
    engine::ui::Text& count = AddText(queued, "ANALYTICS EVENTS WAITING: 0", {40, UiStyle::Navy});
    count.alignment = engine::TextAnchor::MiddleLeft;
    consent.QueuedEventsText = &count;
    // Each AddLabelButton call below overwrites this pointer with its own label. The font size
    // therefore has to be set before the next button is added, or it lands on the wrong label.
    engine::ui::Text* label = nullptr;
    AddLabelButton(Node("DeleteEvents", centre.transform(), Top, {300, -90}, {240, 110}), NeutralColors, "DELETE", &label)
        .onClick.AddListener([&consent] { consent.DeleteQueuedEvents(); }, &consent);
    label->fontSize = 44;
    AddLabelButton(Node("DeleteLocalData", centre.transform(), Top, {0, -228}, {760, 110}), NeutralColors,
                   "DELETE MY LOCAL DATA", &label)
        .onClick.AddListener([&consent] { consent.OnDeleteLocalData(); }, &consent);
    label->fontSize = 46;
    // Hidden only after its children are in place; the explanation is what a newly built pop-up
    // shows here.
    centre.gameObject().SetActive(false);
    consent.PrivacyCentre = &centre.gameObject();

    // Each row is 130 high around its y: the first covers -325 to -455 and the second -495 to
    // -625. The explanation above ends at -300 and the first link below starts at -685.
    consent.AdsButton = &AddSwitch(*parts.body, "PERSONALISED ADS", -390);
    consent.AnalyticsButton = &AddSwitch(*parts.body, "ANALYTICS", -560);
    // Index 0 is the on look and index 1 the off look. The text gradients below follow the same
    // order, greenish for on and greyish for off, so reorder both together.
    consent.States = {ColouredRounded(SwitchRadius, UiStyle::Confirm, "SwitchOn"),
                      ColouredRounded(SwitchRadius, UiStyle::Neutral, "SwitchOff")};
    consent.FontGradiendBase[0] = {UiStyle::White, UiStyle::White, engine::Color32(0xD8, 0xFF, 0xE2),
                                   engine::Color32(0xD8, 0xFF, 0xE2)};
    consent.FontGradiendBase[1] = {UiStyle::White, UiStyle::White, engine::Color32(0xDD, 0xE1, 0xEA),
                                   engine::Color32(0xDD, 0xE1, 0xEA)};
    consent.AdsButton->onClick.AddListener([&consent] { consent.OnClickAdsButton(); }, &consent);
    consent.AnalyticsButton->onClick.AddListener([&consent] { consent.OnClickAnalyticsButton(); }, &consent);

    AddTextLink(Node("PrivacyLink", parts.body->transform(), Top, {0, -730}, {700, 90}), "Privacy policy")
        .onClick.AddListener([&consent] { consent.OpenConsentLink(); }, &consent);
    AddTextLink(Node("DeletionLink", parts.body->transform(), Top, {0, -830}, {700, 90}), "Request data deletion")
        .onClick.AddListener([&consent] { consent.OnRequestDataDeletion(); }, &consent);

    // Two buttons side by side: their labels a little smaller than a single button's, on one line.
    RectTransform& decline = Node("DeclineAllButton", parts.panel->transform(), Bottom, {-215, 140}, {400, 170});
    // The pair hangs on the panel's bottom edge rather than in the body. Each button is 400 wide
    // and centred 215 from the middle, so they cover 15 to 415 on either side with 30 between
    // them.
    consent.DeclineAllButton = &AddLabelButton(decline, NeutralColors, "DECLINE ALL", &label);
    label->fontSize = 50;
    consent.DeclineAllButton->onClick.AddListener([&consent] { consent.OnDeclineAllButton(); }, &consent);
    RectTransform& accept = Node("AcceptAllButton", parts.panel->transform(), Bottom, {215, 140}, {400, 170});
    consent.AcceptAllButton = &AddLabelButton(accept, ConfirmColors, "ACCEPT ALL", &label);
    label->fontSize = 50;
    consent.AcceptAllButton->onClick.AddListener([&consent] { consent.OnAcceptAllButton(); }, &consent);

    // Until the first choice, accept-all and decline-all stand where the confirm button goes.
    CloseOnConfirm(consent, parts);
    parts.confirm->gameObject().SetActive(false);
}

// The confirm button gets no listener in this builder beyond what WirePopup does with the parts.
// The close button and the "Not really" link are added as the ways out without rating.
void BuildRatePopup(engine::GameObject& root) {
    PopupParts parts = BuildPopup(root, {920, 980}, "RATE");
    parts.title->SetText("RATE US");
    RectTransform& stars = Node("Stars", parts.body->transform(), Top, {0, -80}, {700, 140});
    AddText(stars, "★★★★★", {110, UiStyle::Gold});
    engine::ui::Text& description =
        AddBodyText(Node("Description", parts.body->transform(), Top, {0, -260}, {780, 200}),
                    "Enjoying Quobble? A rating on the store helps us a lot!", UiStyle::BodySize);
    auto& rate = root.AddComponent<RatePopup>();
    WirePopup(rate, parts, &description);
    AddCloseButton(rate, parts);
    AddTextLink(Node("NotReally", parts.body->transform(), Top, {0, -420}, {600, 90}), "Not really")
        .onClick.AddListener(
            [&rate] {
                // The pop-up closes first and in every case. The sorry message follows only if a
                // UI manager exists and its pop-ups include a message screen; otherwise the tap
                // simply closes the card.
                rate.Close();
                if (UiManager* ui = Game::Ui())
                    if (auto* message = ui->Popups().Get<Message_Screen>())
                        message->Setup(static_cast<int>(MessageType::sorryRate));
            },
            &rate);
}

void BuildShopScreen(engine::GameObject& root) {
    PopupParts parts = BuildPopup(root, {920, 860}, "OK");
    parts.title->SetText("SHOP");
    // The text goes straight on the body instead of into a node of its own, since nothing else
    // shares the body. Adding controls here means giving the text its own rectangle first, as the
    // other pop-ups do.
    engine::ui::Text& description = AddBodyText(*parts.body, "Coming soon!\nNew balls and boards are on their way.",
                                                UiStyle::BodySize);
    auto& shop = root.AddComponent<Shop_Screen>();
    WirePopup(shop, parts, &description);
    AddCloseButton(shop, parts);
    CloseOnConfirm(shop, parts);
}

// ---- Testing ---------------------------------------------------------------------------------

namespace {

// Lays out a caption on the left and returns the empty value node on the right for the caller to
// fill. In the 800 wide row the caption covers 0 to 480 and the value 520 to 800.
RectTransform& AddFieldRow(RectTransform& body, const std::string& label, float y) {
    RectTransform& row = Node(label, body.transform(), Top, {0, y}, {800, 120});
    RectTransform& caption = Node("Caption", row.transform(), {0, 0.5f}, {240, 0}, {480, 110});
    AddText(caption, label, {46, UiStyle::Navy}).alignment = engine::TextAnchor::MiddleLeft;
    return Node("Value", row.transform(), {1, 0.5f}, {-140, 0}, {280, 110});
}

engine::ui::InputField& AddNumberField(RectTransform& body, const std::string& label, float y) {
    RectTransform& node = AddFieldRow(body, label, y);
    AddRounded(node, 30, engine::Color32(0xEC, 0xEE, 0xF4), true);
    auto& field = node.gameObject().AddComponent<engine::ui::InputField>();
    field.contentType = engine::ui::InputField::ContentType::IntegerNumber;
    // Six characters at most, so 999999 is the largest number that can be typed.
    field.characterLimit = 6;
    // The text starts empty, which by the screen's own instruction means that the value is kept;
    // the dash is a placeholder, not input.
    field.textComponent = &AddText(Fill("Text", node.transform(), 12), "", {54, UiStyle::Navy});
    field.placeholder = &AddText(Fill("Placeholder", node.transform(), 12), "-", {54, UiStyle::Neutral, false});
    return field;
}

engine::ui::Toggle& AddSwitchToggle(RectTransform& body, const std::string& label, float y) {
    RectTransform& node = AddFieldRow(body, label, y);
    // Shrinks the 280 wide value node to a square. Its centre stays put, so the box sits in the
    // middle of the column of number fields. The mark, inset by 20 on each side, comes out 70 by
    // 70.
    node.SetSizeDelta({110, 110});
    AddRounded(node, 30, engine::Color32(0xEC, 0xEE, 0xF4), true);
    RectTransform& mark = Fill("Checkmark", node.transform(), 20);
    auto& toggle = node.gameObject().AddComponent<engine::ui::Toggle>();
    toggle.graphic = &AddRounded(mark, 18, UiStyle::Title);
    // Sets the starting state without running change listeners, so building the screen never
    // counts as a tap on the switch.
    toggle.SetIsOnWithoutNotify(false);
    return toggle;
}

}  // namespace

// Collects the cheat inputs and stores them in Testing_Screen, which is where the entered values
// can be read; nothing is applied while building.
void BuildTestingScreen(engine::GameObject& root) {
    PopupParts parts = BuildPopup(root, {920, 1300}, "APPLY");
    parts.title->SetText("TESTING");
    engine::ui::Text& description =
        AddBodyText(Node("Description", parts.body->transform(), Top, {0, -50}, {800, 100}),
                    "Leave a field empty to keep it.", 44);
    auto& testing = root.AddComponent<Testing_Screen>();
    WirePopup(testing, parts, &description);
    AddCloseButton(testing, parts);
    // Rows are 120 high and 140 apart, which leaves 20 between them. The first starts at -110,
    // just under the description's end at -100, and the last ends at -790; a further row would go
    // at -870.
    testing.progressReset = &AddSwitchToggle(*parts.body, "RESET PROGRESS", -170);
    testing.levelSetField = &AddNumberField(*parts.body, "LEVEL", -310);
    testing.boardField = &AddNumberField(*parts.body, "BOARD", -450);
    testing.placedPiecesField = &AddNumberField(*parts.body, "PLACED PIECES", -590);
    testing.unplacedPiecesField = &AddNumberField(*parts.body, "UNPLACED PIECES", -730);
}

}  // namespace quobble::HomePopups

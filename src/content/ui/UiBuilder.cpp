/*
 * Builds UI objects in layers: a placed or stretched node comes first, then components are added
 * to that node's own object. Label and icon buttons both go through AddButton, handing it a
 * function that fills the face. The references returned let callers adjust a widget after it is
 * made.
 */
#include "content/ui/UiBuilder.h"

#include "content/sounds/GameSounds.h"
#include "content/ui/UiStyle.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace quobble::UiBuilder {

using engine::ui::RectTransform;

// Both anchors share one point, so the size delta is the node's real size, and the centred pivot
// makes `position` that of its middle. At Top, {0, -120} with height 120 leaves 60 above the node.
RectTransform& Node(const std::string& name, engine::Transform& parent, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size) {
    RectTransform& node = RectTransform::Create(name, &parent);
    node.SetAnchors(anchor, anchor);
    node.SetPivot({0.5f, 0.5f});
    node.SetSizeDelta(size);
    node.SetAnchoredPosition(position);
    return node;
}

RectTransform& Fill(const std::string& name, engine::Transform& parent, float inset) {
    RectTransform& node = RectTransform::Create(name, &parent);
    node.Stretch();
    // Between stretched anchors the delta adds to the parent's size: an inset of 6 gives -12, 6
    // for each side.
    node.SetSizeDelta({-2 * inset, -2 * inset});
    return node;
}

engine::ui::Image& AddImage(RectTransform& node, engine::SpritePtr sprite, engine::Color color, bool takesPointer) {
    auto& image = node.gameObject().AddComponent<engine::ui::Image>();
    // The border must be read before the sprite is moved from. A null sprite becomes Simple.
    image.type = sprite && sprite->border != glm::vec4(0) ? engine::ui::Image::Type::Sliced
                                                           : engine::ui::Image::Type::Simple;
    image.sprite = std::move(sprite);
    image.color = color;
    image.raycastTarget = takesPointer;
    return image;
}

engine::ui::Image& AddRounded(RectTransform& node, int radius, engine::Color color, bool takesPointer) {
    return AddImage(node, radius > 0 ? UiArt::Rounded(radius) : nullptr, color, takesPointer);
}

engine::ui::Text& AddText(RectTransform& node, const std::string& text, TextStyle style) {
    auto& widget = node.gameObject().AddComponent<engine::ui::Text>();
    widget.SetText(text);
    widget.fontSize = style.size;
    widget.color = style.color;
    widget.fontStyle = style.bold ? engine::ui::Text::FontStyle::Bold : engine::ui::Text::FontStyle::Normal;
    widget.alignment = engine::TextAnchor::MiddleCenter;
    return widget;
}

engine::ui::Button& AddButton(RectTransform& node, ButtonColors colors, int radius,
                              const std::function<void(RectTransform& face)>& content) {
    // The base is the part that takes the pointer, so the whole button is the target.
    AddRounded(node, radius, colors.base, true);
    constexpr float depth = 14;
    RectTransform& face = Fill("Face", node.transform());
    // The face is 14 shorter and its centre 7 higher, so the top edges meet and the base shows as
    // a rim below: a 170 high button has a 156 high face.
    face.SetSizeDelta({0, -depth});
    face.SetAnchoredPosition({0, depth * 0.5f});
    auto& faceImage = AddRounded(face, radius, colors.face);
    RectTransform& sheen = Fill("Sheen", face.transform(), 6);
    // Covers the face's upper half less 6 at the top and sides; on a 156 high face it is 72 high.
    sheen.SetAnchors({0, 0.5f}, {1, 1});
    sheen.SetSizeDelta({-12, -6});
    sheen.SetAnchoredPosition({0, -3});
    AddImage(sheen, UiArt::Rounded(std::max(radius - 8, 4)), engine::Color(1, 1, 1, 0.18f));
    content(face);

    auto& button = node.gameObject().AddComponent<engine::ui::Button>();
    button.targetGraphic = &faceImage;
    button.pressedColor = UiStyle::Pressed;
    auto& click = node.gameObject().AddComponent<engine::AudioSource>();
    click.clip = GameSounds::Get("click");
    click.playOnAwake = false;
    click.outputAudioMixerGroup = "Effects";
    button.onClick.AddListener([&click] { click.Play(); }, &click);
    return button;
}

engine::ui::Button& AddLabelButton(RectTransform& node, ButtonColors colors, const std::string& text,
                                   engine::ui::Text** label) {
    // AddButton calls the lambda before returning, so the captured references still hold and
    // `label` is set when the caller gets the button.
    return AddButton(node, colors, static_cast<int>(UiStyle::ButtonRadius), [&](RectTransform& face) {
        engine::ui::Text& written = AddText(Fill("Label", face.transform()), text, {UiStyle::ButtonTextSize, UiStyle::White});
        if (label) *label = &written;
    });
}

engine::ui::Button& AddIconButton(RectTransform& node, ButtonColors colors, UiArt::Icon icon, engine::Color iconColor) {
    // This needs a node whose anchors coincide, as Node makes them; otherwise sizeDelta is not the
    // size. A 180 x 180 node gives radius 90 and an icon inset of 37.8.
    const int radius = static_cast<int>(std::min(node.sizeDelta().x, node.sizeDelta().y) * 0.5f);
    return AddButton(node, colors, radius, [&](RectTransform& face) {
        AddImage(Fill("Icon", face.transform(), radius * 0.42f), UiArt::IconSprite(icon), iconColor);
    });
}

}  // namespace quobble::UiBuilder

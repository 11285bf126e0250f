#include "engine/ui/Text.h"

#include <fmt/format.h>

#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

TextSettings SettingsFor(Text& text, Rect box, bool wrap) {
    TextSettings s;
    s.font = text.font;
    s.fontSize = text.fontSize;
    Canvas* canvas = text.canvas();
    s.pixelsPerUnit = canvas ? canvas->rootCanvas()->scaleFactor() : 1.0f;
    s.color = text.color;
    s.richText = text.richText;
    s.bold = text.fontStyle == Text::FontStyle::Bold || text.fontStyle == Text::FontStyle::BoldAndItalic;
    s.italic = text.fontStyle == Text::FontStyle::Italic || text.fontStyle == Text::FontStyle::BoldAndItalic;
    s.alignment = text.alignment;
    s.lineSpacing = text.lineSpacing;
    s.wrap = wrap;
    s.boxMin = box.min();
    s.boxSize = box.size();
    s.gradient = text.gradient ? &*text.gradient : nullptr;
    return s;
}

}  // namespace

const TextLayoutResult& Text::Layout() {
    const Rect box = rectTransform().rect();
    const TextSettings s = SettingsFor(*this, box, !horizontalOverflow);
    const TextGradient g = gradient.value_or(TextGradient{});
    const std::string key = fmt::format(
        "{}|{}|{}|{}|{},{},{},{}|{}{}{}|{}|{}|{},{},{},{}|{}|{},{},{},{}{},{},{},{}{},{},{},{}{},{},{},{}|{}", text_,
        static_cast<const void*>(font.get()), fontSize, s.pixelsPerUnit, color.r, color.g, color.b, color.a, richText,
        static_cast<int>(fontStyle), horizontalOverflow, static_cast<int>(alignment), lineSpacing, box.x, box.y, box.width,
        box.height, gradient.has_value(), g.topLeft.r, g.topLeft.g, g.topLeft.b, g.topLeft.a, g.topRight.r, g.topRight.g,
        g.topRight.b, g.topRight.a, g.bottomLeft.r, g.bottomLeft.g, g.bottomLeft.b, g.bottomLeft.a, g.bottomRight.r,
        g.bottomRight.g, g.bottomRight.b, g.bottomRight.a, Font::AtlasGeneration());
    if (key != layoutKey_) {
        layout_ = LayoutText(text_, s);
        layoutKey_ = key;
    }
    return layout_;
}

float Text::preferredWidth() { return LayoutText(text_, SettingsFor(*this, Rect{}, false)).size.x; }

float Text::preferredHeight() {
    const Rect box = rectTransform().rect();
    return LayoutText(text_, SettingsFor(*this, {0, 0, box.width, 0}, !horizontalOverflow)).size.y;
}

void Text::Populate(DrawList& list) {
    if (text_.empty()) return;
    // Colours come from the layout (tags replace the text's colour); state tint and group alpha
    // apply on top, so a fade does not lay the text out again.
    const float alpha = CanvasGroup::AlphaOf(gameObject());
    if (alpha <= 0) return;
    const TextLayoutResult& layout = Layout();
    list.SetMaterial(drawMaterial(), Font::Atlas().get());
    for (const GlyphQuad& q : layout.quads) {
        const glm::vec3 corners[4] = {{q.min.x, q.min.y, 0}, {q.max.x, q.min.y, 0}, {q.min.x, q.max.y, 0}, {q.max.x, q.max.y, 0}};
        Color colors[4];
        for (int i = 0; i < 4; ++i) {
            colors[i] = q.colors[i] * tint;
            colors[i].a *= alpha;
        }
        list.AddQuad(corners, colors, q.uv);
    }
}

}  // namespace engine::ui

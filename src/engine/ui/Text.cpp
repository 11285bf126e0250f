/*
 * Lays text out into glyph quads and draws them from the shared font atlas. Populate asks Layout
 * for the quads, and Layout compares a key of its inputs with the stored one to decide whether to
 * lay out again. The preferred sizes bypass that cache, so each call costs a full layout and
 * leaves the drawn one untouched.
 */
#include "engine/ui/Text.h"

#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

TextSettings SettingsFor(Text& text, Rect box, bool wrap, float canvasScale) {
    TextSettings s;
    s.font = text.font;
    s.fontSize = text.fontSize;
    s.pixelsPerUnit = canvasScale;
    s.color = text.color;
    s.richText = text.richText;
    s.bold = text.fontStyle == Text::FontStyle::Bold || text.fontStyle == Text::FontStyle::BoldAndItalic;
    s.italic = text.fontStyle == Text::FontStyle::Italic || text.fontStyle == Text::FontStyle::BoldAndItalic;
    s.alignment = text.alignment;
    s.lineSpacing = text.lineSpacing;
    s.wrap = wrap;
    s.boxMin = box.min();
    s.boxSize = box.size();
    // Points into the Text's own optional, so these settings must not outlive the gradient or be
    // kept past a change to it.
    s.gradient = text.gradient ? &*text.gradient : nullptr;
    return s;
}

}  // namespace

float Text::CanvasScale() {
    // A positive scale in the draw context takes precedence; otherwise the root canvas decides,
    // and a text outside a canvas uses 1.
    if (drawContext().canvasScale > 0) return drawContext().canvasScale;
    Canvas* c = canvas();
    return c ? c->rootCanvas()->scaleFactor() : 1.0f;
}

const TextLayoutResult& Text::Layout() {
    const Rect box = rectTransform().rect();
    const TextSettings s = SettingsFor(*this, box, !horizontalOverflow, CanvasScale());
    // A new layout input has to be added to this key as well, or changing it would keep showing
    // the old quads. The atlas generation is included because the quads carry atlas coordinates.
    LayoutKey key{text_, font.get(), fontSize, s.pixelsPerUnit, lineSpacing, color, richText, horizontalOverflow,
                  fontStyle, alignment, box.x, box.y, box.width, box.height, gradient.has_value(), {},
                  Font::AtlasGeneration()};
    // Without a gradient the four entries keep their initial value, so two such keys compare
    // equal; hasGradient separates them from a gradient of those same colours.
    if (gradient) {
        key.gradient[0] = gradient->topLeft;
        key.gradient[1] = gradient->topRight;
        key.gradient[2] = gradient->bottomLeft;
        key.gradient[3] = gradient->bottomRight;
    }
    if (!(key == layoutKey_)) {
        layout_ = LayoutText(text_, s);
        layoutKey_ = std::move(key);
    }
    return layout_;
}

// Wrapping is off, so the empty box puts no limit on the width.
float Text::preferredWidth() { return LayoutText(text_, SettingsFor(*this, Rect{}, false, CanvasScale())).size.x; }

float Text::preferredHeight() {
    // The height depends on the current width, because narrower lines wrap more often; set the
    // rectangle's width before asking.
    const Rect box = rectTransform().rect();
    return LayoutText(text_, SettingsFor(*this, {0, 0, box.width, 0}, !horizontalOverflow, CanvasScale())).size.y;
}

void Text::Populate(DrawList& list) {
    if (text_.empty()) return;
    // Colours come from the layout (tags replace the text's colour); state tint and group alpha
    // apply on top, so a fade does not lay the text out again.
    const float alpha = drawContext().groupAlpha;
    if (alpha <= 0) return;
    const TextLayoutResult& layout = Layout();
    list.SetMaterial(drawMaterial(), Font::Atlas().get());
    for (const GlyphQuad& q : layout.quads) {
        const glm::vec3 corners[4] = {{q.min.x, q.min.y, 0}, {q.max.x, q.min.y, 0}, {q.min.x, q.max.y, 0}, {q.max.x, q.max.y, 0}};
        Color colors[4];
        for (int i = 0; i < 4; ++i) {
            // Both factors multiply: an opaque glyph under a tint alpha of 0.5 and a group alpha
            // of 0.5 is drawn at 0.25.
            colors[i] = q.colors[i] * tint;
            colors[i].a *= alpha;
        }
        list.AddQuad(corners, colors, q.uv);
    }
}

}  // namespace engine::ui

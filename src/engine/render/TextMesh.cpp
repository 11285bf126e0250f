/*
 * Lays text out into glyph quads and draws them from the shared glyph atlas. The layout is kept
 * between draws and made again when an input or the atlas generation changes. Colour and camera
 * zoom count as inputs too.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

namespace engine {

void TextMesh::Draw(DrawList& list) {
    if (text.empty()) return;
    // Glyphs as sharp as the main camera shows them.
    const Camera* camera = Camera::main();
    // A screen 1080 pixels high with orthographicSize 5 gives 1080 / 10 = 108 pixels per unit; a
    // vertical scale of 2 makes that 216 below.
    const float unitsToPixels = camera && camera->orthographicSize > 0
                                    ? static_cast<float>(Screen::height) / (2 * camera->orthographicSize)
                                    : 100.0f;
    TextSettings settings;
    settings.font = font;
    settings.fontSize = fontSize * characterSize;
    settings.pixelsPerUnit = unitsToPixels * std::abs(transform().lossyScale().y);
    settings.color = color;
    settings.richText = richText;
    settings.alignment = anchor;
    settings.lineSpacing = lineSpacing;
    settings.wrap = false;

    // The generation is read before LayoutText runs: should the layout itself restart the atlas,
    // the stored key is already out of date and the next Draw lays out again.
    LayoutKey key{text, font.get(), settings.fontSize, settings.pixelsPerUnit, lineSpacing, color, richText, anchor,
                  Font::AtlasGeneration()};
    if (!laidOut_ || !(key == layoutKey_)) {
        layout_ = LayoutText(text, settings);
        layoutKey_ = std::move(key);
        laidOut_ = true;
    }
    list.SetTransform(transform().localToWorldMatrix());
    list.SetMaterial(drawMaterial(), Font::Atlas().get());
    for (const GlyphQuad& q : layout_.quads) {
        const glm::vec3 corners[4] = {{q.min.x, q.min.y, 0}, {q.max.x, q.min.y, 0}, {q.min.x, q.max.y, 0}, {q.max.x, q.max.y, 0}};
        list.AddQuad(corners, q.colors, q.uv);
    }
}

}  // namespace engine

#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"
#include "engine/text/Font.h"

namespace engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

// A text colour gradient over each character, corner by corner (multiplied with the text colour).
struct TextGradient {
    Color topLeft{1, 1, 1, 1};
    Color topRight{1, 1, 1, 1};
    Color bottomLeft{1, 1, 1, 1};
    Color bottomRight{1, 1, 1, 1};
};

struct TextSettings {
    FontPtr font;                // nullptr: Font::Default()
    float fontSize = 36;         // in layout units
    float pixelsPerUnit = 1;     // screen pixels per layout unit: glyphs are rasterised that sharp
    Color color{1, 1, 1, 1};
    bool richText = true;
    bool bold = false;
    bool italic = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;       // multiple of the font's line height
    bool wrap = true;            // break lines at the box width
    glm::vec2 boxMin{0, 0};      // the box the text is aligned in, layout units, y up
    glm::vec2 boxSize{0, 0};     // 0 width: no wrapping
    const TextGradient* gradient = nullptr;
};

struct GlyphQuad {
    glm::vec2 min, max;  // layout units, y up
    glm::vec4 uv;        // x0, y0, x1, y1
    Color colors[4];     // bottom-left, bottom-right, top-left, top-right
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    glm::vec2 size{0};   // width of the widest line and height of all lines, layout units
    int lineCount = 0;
};

// Lays text out in its box: explicit "\n" breaks, word wrap at spaces (a word longer than the box
// is broken between letters), alignment of each line and of the block.
TextLayoutResult LayoutText(std::string_view text, const TextSettings& settings);

}  // namespace engine

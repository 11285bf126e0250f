#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/RichText.h"

namespace engine {
namespace {

struct Char {
    char32_t code;
    const Glyph* glyph;
    int pixelSize;
    float unitsPerPixel;
    float advance;  // layout units, kerning with the previous character included
    Color color;
    bool bold;
};

struct Line {
    size_t begin, end;  // characters [begin, end) drawn on this line
    float width = 0;
    float ascent = 0;
    float height = 0;
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// Glyphs are rasterised at a ladder of pixel sizes, so a zooming camera or a growing text does
// not fill the atlas with every size on the way; the glyphs are scaled to the exact size.
int QuantisedPixelSize(float pixels) {
    const int px = std::max(1, static_cast<int>(std::lround(pixels)));
    const int step = px <= 24 ? 1 : px <= 64 ? 2 : px <= 128 ? 4 : 8;
    return std::min(512, (px + step / 2) / step * step);
}

}  // namespace

TextLayoutResult LayoutText(std::string_view text, const TextSettings& s) {
    TextLayoutResult result;
    Font& font = s.font ? *s.font : *Font::Default();
    const float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 1.0f;

    // Characters with their glyphs and advances. A glyph that does not fit rebuilds the atlas,
    // which drops the glyphs gathered before it: then they are gathered again, into the new atlas.
    std::vector<Char> chars;
    const std::vector<TextRun> runs = ParseRichText(text, s.color, s.fontSize, s.richText);
    for (int pass = 0;; ++pass) {
        const uint64_t generation = Font::AtlasGeneration();
        chars.clear();
        for (const TextRun& run : runs) {
            const int px = QuantisedPixelSize(run.size * ppu);
            const float upp = run.size / px;
            const bool bold = run.bold || s.bold;
            for (char32_t c : run.text) {
                if (c == U'\r') continue;
                Char ch{c, nullptr, px, upp, 0, run.color, bold};
                if (c != U'\n') {
                    ch.glyph = font.GetGlyph(c, px, bold, run.italic || s.italic);
                    float advance = ch.glyph ? ch.glyph->advance : 0;
                    if (!chars.empty() && chars.back().pixelSize == px && chars.back().code != U'\n')
                        advance += font.Kerning(chars.back().code, c, px, bold);
                    ch.advance = advance * upp;
                }
                chars.push_back(ch);
            }
        }
        if (generation == Font::AtlasGeneration()) break;
        if (pass == 3) {
            // More glyphs than the largest atlas holds: those gathered before its last rebuild
            // are gone, and are not drawn.
            for (Char& ch : chars) ch.glyph = nullptr;
            break;
        }
    }

    // Lines: explicit breaks, then word wrap at the box width.
    const bool wrap = s.wrap && s.boxSize.x > 0;
    std::vector<Line> lines;
    size_t lineStart = 0;
    while (lineStart <= chars.size()) {
        float x = 0;
        size_t i = lineStart, lastSpace = SIZE_MAX, end = chars.size(), next = chars.size() + 1;
        for (; i < chars.size(); ++i) {
            if (chars[i].code == U'\n') {
                end = i;
                next = i + 1;
                break;
            }
            if (IsSpace(chars[i].code)) lastSpace = i;
            if (wrap && x + chars[i].advance > s.boxSize.x + 1e-4f && i > lineStart && !IsSpace(chars[i].code)) {
                if (lastSpace != SIZE_MAX && lastSpace > lineStart) {
                    end = lastSpace;
                    next = lastSpace + 1;
                } else {
                    end = i;
                    next = i;
                }
                break;
            }
            x += chars[i].advance;
        }
        Line line{lineStart, end};
        // Spaces at the end of a line take no room.
        size_t visibleEnd = end;
        while (visibleEnd > lineStart && IsSpace(chars[visibleEnd - 1].code)) --visibleEnd;
        // The line is as tall as its biggest character (an empty line as the text's size).
        int px = QuantisedPixelSize(s.fontSize * ppu);
        float upp = s.fontSize / px;
        for (size_t k = lineStart; k < end; ++k)
            if (k == lineStart || chars[k].pixelSize * chars[k].unitsPerPixel > px * upp) {
                px = chars[k].pixelSize;
                upp = chars[k].unitsPerPixel;
            }
        for (size_t k = lineStart; k < visibleEnd; ++k) line.width += chars[k].advance;
        line.ascent = font.Ascent(px) * upp;
        line.height = font.LineHeight(px) * upp * s.lineSpacing;
        lines.push_back(line);
        if (next > chars.size()) break;
        lineStart = next;
    }

    float blockHeight = 0, blockWidth = 0;
    for (const Line& l : lines) {
        blockHeight += l.height;
        blockWidth = std::max(blockWidth, l.width);
    }
    result.size = {blockWidth, blockHeight};
    result.lineCount = static_cast<int>(lines.size());

    const int column = static_cast<int>(s.alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(s.alignment) / 3;     // upper, middle, lower
    const glm::vec2 boxMax = s.boxMin + s.boxSize;
    float top = row == 0 ? boxMax.y : row == 1 ? s.boxMin.y + (s.boxSize.y + blockHeight) * 0.5f : s.boxMin.y + blockHeight;

    for (const Line& line : lines) {
        float pen = column == 0 ? s.boxMin.x : column == 1 ? s.boxMin.x + (s.boxSize.x - line.width) * 0.5f : boxMax.x - line.width;
        const float baseline = top - line.ascent;
        for (size_t k = line.begin; k < line.end; ++k) {
            const Char& c = chars[k];
            if (c.glyph && !c.glyph->empty) {
                GlyphQuad q;
                q.min = glm::vec2(pen, baseline) + c.glyph->bearing * c.unitsPerPixel;
                q.max = q.min + c.glyph->size * c.unitsPerPixel;
                q.uv = c.glyph->uv;
                if (s.gradient) {
                    q.colors[0] = c.color * s.gradient->bottomLeft;
                    q.colors[1] = c.color * s.gradient->bottomRight;
                    q.colors[2] = c.color * s.gradient->topLeft;
                    q.colors[3] = c.color * s.gradient->topRight;
                } else {
                    std::fill(std::begin(q.colors), std::end(q.colors), c.color);
                }
                result.quads.push_back(q);
            }
            pen += c.advance;
        }
        top -= line.height;
    }
    return result;
}

}  // namespace engine

/*
 * Lays out strings with LayoutText and measures the resulting quads: line counts, alignment inside
 * a box, and the colours and sizes set by tags and gradients. The later tests go down to Font,
 * whose glyph atlas is reached through static calls and so is shared by the tests here. They
 * therefore record the atlas size or generation first and compare against that, and do not assume
 * a fresh atlas. Growing the atlas is provoked by asking for letters at rising sizes until the
 * generation changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/image/Image.h"
#include "engine/render/Texture.h"

#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"

using namespace engine;

namespace {

// Starts inside out, so the first quad replaces both corners. With no quads, min stays above max.
struct Bounds {
    glm::vec2 min{1e9f}, max{-1e9f};
};

Bounds BoundsOf(const TextLayoutResult& r) {
    Bounds b;
    for (const GlyphQuad& q : r.quads) {
        b.min = glm::min(b.min, q.min);
        b.max = glm::max(b.max, q.max);
    }
    return b;
}

// The box starts at the origin, so its width and height are also the coordinates of its right and
// top edges.
TextSettings Box(float width, float height, TextAnchor alignment) {
    TextSettings s;
    s.fontSize = 40;
    s.boxMin = {0, 0};
    s.boxSize = {width, height};
    s.alignment = alignment;
    return s;
}

TEST(TextLayoutTest, BreaksLinesAtNewlinesAndAtTheBoxWidth) {
    struct Case {
        const char* text;
        float width;
        bool wrap;
        int lines;
    } cases[] = {
        {"YOU WIN", 1000, true, 1},
        {"YOU DO NOT HAVE ENOUGH COINS\nDO YOU WANT TO VISIT THE SHOP?", 2000, true, 2},
        {"Are you sure you want to QUIT?", 250, true, 4},  // with the shipped font at size 40
        {"Are you sure you want to QUIT?", 250, false, 1},
        {"Supercalifragilistic", 120, true, 4},  // a word longer than the box breaks between letters
        {"trailing\n", 1000, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextSettings s = Box(c.width, 500, TextAnchor::UpperLeft);
        s.wrap = c.wrap;
        const TextLayoutResult r = LayoutText(c.text, s);
        EXPECT_EQ(r.lineCount, c.lines);
        // Without wrapping a line may run past the box, so the width is checked only for wrapped
        // text, with half a pixel of slack.
        if (c.wrap) EXPECT_LE(BoundsOf(r).max.x, c.width + 0.5f);
    }
}

TEST(TextLayoutTest, AlignsTheBlockInItsBox) {
    struct Case {
        TextAnchor alignment;
        glm::vec2 centre;  // where the glyphs' bounding box sits, roughly
    } cases[] = {
        {TextAnchor::MiddleCenter, {300, 100}},
        {TextAnchor::UpperLeft, {-1, -1}},
        {TextAnchor::LowerRight, {-1, -1}},
    };
    for (const Case& c : cases) {
        // In a 600 x 200 box the middle is (300, 100). The corner cases do not use their centre
        // and are checked by the distance to the box edges instead.
        const Bounds b = BoundsOf(LayoutText("Level 12", Box(600, 200, c.alignment)));
        const glm::vec2 centre = (b.min + b.max) * 0.5f;
        if (c.alignment == TextAnchor::MiddleCenter) {
            EXPECT_NEAR(centre.x, c.centre.x, 4);
            EXPECT_NEAR(centre.y, c.centre.y, 12);
        } else if (c.alignment == TextAnchor::UpperLeft) {
            // Y grows upwards: the box top is at 200, so a glyph top above 170 lies within 30
            // units of it.
            EXPECT_LT(b.min.x, 10);
            EXPECT_GT(b.max.y, 170);
        } else {
            EXPECT_GT(b.max.x, 590);
            EXPECT_LT(b.min.y, 30);
        }
    }
}

TEST(TextLayoutTest, TagsColourAndSizeTheirLettersAndGradientsTintTheCorners) {
    TextSettings s = Box(2000, 500, TextAnchor::UpperLeft);
    // The first two colours are the top of each letter and the last two the bottom. In a quad,
    // colors[2] is a top corner and colors[0] a bottom one.
    const TextGradient gradient{{1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}};
    s.gradient = &gradient;
    const TextLayoutResult r = LayoutText("a<color=yellow>b</color><size=80>C</size>", s);
    ASSERT_EQ(r.quads.size(), 3u);
    EXPECT_EQ(r.quads[0].colors[2], Color(1, 0, 0, 1));  // white * the top colour
    EXPECT_EQ(r.quads[1].colors[2], Color(1, 0, 0, 1));  // yellow * red
    // Tag and gradient multiply per channel: yellow (1, 1, 0) times blue (0, 0, 1) gives black
    // with full alpha.
    EXPECT_EQ(r.quads[1].colors[0], Color(0, 0, 1, 1) * Color(1, 1, 0, 1));
    // The letters differ in shape as well as in size (40 against 80), so only a rough ratio is
    // asked for.
    const float small = r.quads[0].max.y - r.quads[0].min.y;
    const float big = r.quads[2].max.y - r.quads[2].min.y;
    EXPECT_GT(big, small * 1.5f);
}

TEST(TextLayoutTest, SymbolsTheRoundedFontLacksComeFromTheFallback) {
    Font& font = *Font::Default();
    ASSERT_TRUE(font.valid()) << "assets/fonts missing";
    const Glyph* star = font.GetGlyph(U'\u2605', 32, false, false);
    ASSERT_NE(star, nullptr);
    EXPECT_FALSE(star->empty);
    EXPECT_EQ(font.GetGlyph(U'\U0010FFFD', 32, false, false), nullptr);  // nobody has it: skipped
    // The unknown character adds no quad and does not stop the layout, which leaves the one quad
    // of the A.
    EXPECT_EQ(LayoutText("\U0010FFFDA", Box(500, 100, TextAnchor::UpperLeft)).quads.size(), 1u);
}

// Glyphs at ever larger sizes fill the atlas: it doubles (texts see a new generation), and a
// glyph drawn after that points at its own pixels in the larger picture.
TEST(TextLayoutTest, AFullGlyphAtlasDoublesAndItsGlyphsPointAtTheirPixels) {
    Font& font = *Font::Default();
    ASSERT_TRUE(font.valid()) << "assets/fonts missing";
    const int sizeBefore = Font::Atlas()->width();
    const uint64_t generation = Font::AtlasGeneration();
    const Glyph* glyph = nullptr;
    // Each size needs its own glyphs, so up to 26 new ones are added per step. Both loops stop at
    // the first change of generation, before a second doubling could spoil the width check.
    for (int px = 100; px <= 512 && Font::AtlasGeneration() == generation; px += 4)
        for (char32_t c = U'A'; c <= U'Z' && Font::AtlasGeneration() == generation; ++c) glyph = font.GetGlyph(c, px, false, false);
    ASSERT_NE(Font::AtlasGeneration(), generation) << "the atlas never filled";
    // Doubling ends at 2048, and an atlas already that wide keeps its width.
    EXPECT_EQ(Font::Atlas()->width(), std::min(2 * sizeBefore, 2048));
    EXPECT_EQ(Font::Atlas()->height(), Font::Atlas()->width());

    // Fetched anew because the rebuild may have moved or dropped what earlier pointers referred
    // to.
    glyph = font.GetGlyph(U'W', 300, false, false);
    ASSERT_NE(glyph, nullptr);
    ASSERT_FALSE(glyph->empty);
    const Image& atlas = Font::Atlas()->image();
    const int x0 = static_cast<int>(std::lround(glyph->uv.x * atlas.width));
    // Texture v runs upwards but image rows run downwards, so the glyph's top edge, uv.w, is
    // flipped. In an atlas 1024 high, uv.w = 0.75 gives row 256.
    const int y0 = static_cast<int>(std::lround((1.0f - glyph->uv.w) * atlas.height));
    EXPECT_EQ(std::lround((glyph->uv.z - glyph->uv.x) * atlas.width), std::lround(glyph->size.x));
    EXPECT_EQ(std::lround((glyph->uv.w - glyph->uv.y) * atlas.height), std::lround(glyph->size.y));
    // Counts the pixels with any ink. Coordinates that pointed at an empty part of the atlas would
    // stay under the required quarter of the rectangle.
    int covered = 0;
    for (int y = 0; y < static_cast<int>(glyph->size.y); ++y)
        for (int x = 0; x < static_cast<int>(glyph->size.x); ++x) covered += *atlas.At(x0 + x, y0 + y) > 0;
    EXPECT_GT(covered, static_cast<int>(glyph->size.x * glyph->size.y) / 4);
}

// A glyph that does not fit rebuilds the atlas in the middle of a text: the glyphs gathered before
// it are gathered again, so every quad of the text points into the new atlas, as a second layout
// of the same text does (before, they pointed at glyphs the rebuild had freed).
TEST(TextLayoutTest, ATextThatOutgrowsTheAtlasPointsEveryGlyphIntoTheNewOne) {
    ASSERT_TRUE(Font::Default()->valid()) << "assets/fonts missing";
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (float size = 100; size <= 512; size += 4) {
        // The box is far wider than the 26 letters at any size tried, so the text stays on one
        // line.
        TextSettings s = Box(100000, 100000, TextAnchor::UpperLeft);
        s.fontSize = size;
        const uint64_t before = Font::AtlasGeneration();
        const TextLayoutResult first = LayoutText(letters, s);
        // No rebuild happened during this layout, so it shows nothing about one; try the next
        // size.
        if (Font::AtlasGeneration() == before) continue;
        const uint64_t rebuilt = Font::AtlasGeneration();
        const TextLayoutResult again = LayoutText(letters, s);
        // The second layout must find every glyph already present. Another rebuild would move them
        // again and make the comparison of coordinates meaningless.
        ASSERT_EQ(Font::AtlasGeneration(), rebuilt) << "the text no longer fits the atlas at all";
        ASSERT_EQ(first.quads.size(), again.quads.size());
        for (size_t i = 0; i < first.quads.size(); ++i) {
            EXPECT_EQ(first.quads[i].uv, again.quads[i].uv) << "letter " << letters[i];
            EXPECT_EQ(first.quads[i].min, again.quads[i].min) << "letter " << letters[i];
        }
        return;
    }
    FAIL() << "the atlas never filled";
}

}  // namespace

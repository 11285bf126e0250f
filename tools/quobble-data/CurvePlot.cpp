/*
 * Turns a measured difficulty curve into a labelled chart. PlotCurve first fixes the vertical
 * scale from the highest share, then sets up two mappings, from level to x and from share to y,
 * which place the marks that follow. The order of drawing matters because later shapes cover
 * earlier ones: grid and axes, the rule's marks, the band bars, and the level points on top. Text
 * goes through Label, which copies glyph coverage from the font's atlas onto the canvas pixel by
 * pixel.
 */
#include "CurvePlot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "../quobble-art/Canvas.h"
#include "engine/text/Font.h"

namespace quobble {
namespace {

using art::Canvas;
using art::Colour;

constexpr int Width = 1400, Height = 800;
constexpr float Left = 110, Right = 40, Top = 150, Bottom = 90;
const Colour Ink{0.12f, 0.13f, 0.16f};
const Colour Faint{0.86f, 0.87f, 0.90f};
const Colour BandColour{0.10f, 0.55f, 0.35f};
const Colour BrokenColour{0.85f, 0.15f, 0.15f};
const Colour RuleColour{0.55f, 0.35f, 0.80f};
// One colour per game mode, in the enum's order: Lives, Challenge, Versus, Timer.
const Colour ModeColours[] = {{0.20f, 0.45f, 0.85f}, {0.95f, 0.55f, 0.10f}, {0.80f, 0.20f, 0.50f}, {0.15f, 0.65f, 0.70f}};

// Writes ASCII text in the game's font with its baseline at y; `align` 0 puts x at its left end,
// 0.5 at its middle, 1 at its right end.
void Label(Canvas& canvas, float x, float y, const std::string& text, int size, Colour colour, float align = 0.0f) {
    const engine::FontPtr& font = engine::Font::Default();
    std::vector<const engine::Glyph*> glyphs;
    float width = 0.0f;
    for (char c : text) {
        // This first pass measures the text and gets its glyphs rasterised. The cast keeps a char
        // above 127 from turning into a negative code.
        const engine::Glyph* glyph = font->GetGlyph(static_cast<unsigned char>(c), size, false, false);
        glyphs.push_back(glyph);
        if (glyph) width += glyph->advance;
    }
    // Rasterising may have started the atlas over: read the pixels once every glyph is in.
    glyphs.clear();
    for (char c : text) glyphs.push_back(font->GetGlyph(static_cast<unsigned char>(c), size, false, false));
    const engine::Image& atlas = engine::Font::Atlas()->image();
    float pen = std::round(x - width * align);
    for (const engine::Glyph* glyph : glyphs) {
        if (!glyph) continue;
        if (!glyph->empty) {
            // The uv rectangle counts v from the bottom while image rows count from the top, hence
            // the flip: with an atlas 512 high, uv.w = 0.75 gives row 128.
            const int ax = static_cast<int>(std::lround(glyph->uv.x * atlas.width));
            const int ay = static_cast<int>(std::lround((1.0f - glyph->uv.w) * atlas.height));
            const int w = static_cast<int>(glyph->size.x), h = static_cast<int>(glyph->size.y);
            // bearing.y runs from the baseline up to the glyph's bottom edge, negative for
            // descenders: y = 44, bearing.y = -4 and a height of 20 give top = 28, so the glyph
            // ends 4 pixels below the baseline.
            const float left = pen + glyph->bearing.x, top = y - (glyph->bearing.y + glyph->size.y);
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i)
                    if (const float alpha = *atlas.At(ax + i, ay + j) / 255.0f; alpha > 0.0f)  // coverage
                        canvas.Rect(left + i, top + j, left + i + 1, top + j + 1, colour, alpha);
        }
        pen += glyph->advance;
    }
}

// A round step for the share axis: about five gridlines up to `top`.
double AxisStep(double top) {
    // Takes the finest step that splits the axis into at most six parts: for 0.33, a step of 0.05
    // gives 6.6 and is passed over, 0.1 gives 3.3 and is taken.
    for (double step : {0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2})
        if (top / step <= 6.0) return step;
    // Reached only for a top above 1.2; a highest share of 1 asks for 1.1, which 0.2 still covers
    // with 5.5 parts.
    return 0.25;
}

std::string Percent(double share, double step) {
    // Steps under 1% need the decimal: with a step of 0.002, the lines at 0.002 and 0.004 would
    // otherwise both read 0%.
    return step < 0.01 ? fmt::format("{:.1f}%", share * 100.0) : fmt::format("{:.0f}%", share * 100.0);
}

}  // namespace

engine::Image PlotCurve(const GameDefinition& definition, const DifficultyCurve& curve, const LaunchGrid& grid) {
    Canvas canvas(Width, Height);
    canvas.Rect(0, 0, Width, Height, {0.98f, 0.98f, 0.97f});
    const auto& levels = curve.levels;
    // At least 1, so that an empty curve doesn't make X and the level grid divide by zero.
    const int count = std::max<int>(static_cast<int>(levels.size()), 1);
    double highest = 0.0;
    for (double share : levels) highest = std::max(highest, share);
    // The late levels' ceiling stays in sight when the levels come near it.
    if (highest > CurveRule::LateShare * 0.5) highest = std::max(highest, CurveRule::LateShare);
    // The axis gets 10% of headroom, rounded up to a whole step: a highest share of 0.42 asks for
    // 0.462, which picks step 0.1 and top 0.5. The 0.005 minimum keeps top above zero when no
    // launch scores, since Y divides by it.
    const double step = AxisStep(std::max(highest * 1.1, 0.005));
    const double top = std::ceil(std::max(highest * 1.1, 0.005) / step) * step;

    const float plotW = Width - Left - Right, plotH = Height - Top - Bottom;
    // A level sits in the middle of its slot: the plot is 1250 pixels wide, so 50 levels get 25
    // each and level 0 lands at x = 122.5.
    const auto X = [&](double level) { return Left + static_cast<float>((level + 0.5) / count) * plotW; };
    const auto Y = [&](double share) { return Top + plotH - static_cast<float>(share / top) * plotH; };

    Label(canvas, Left, 44, "Difficulty by level: the share of launches in range that score", 30, Ink);
    Label(canvas, Left, 78,
          fmt::format("A level's share is the mean of its rounds' sets, each flown on {} directions x {} strengths "
                      "({} moments with spinners).",
                      grid.directions, grid.strengths, grid.moments),
          17, Ink);
    Label(canvas, Left, 102,
          fmt::format("The curve: level 0 lets at least {:.0f}% score, levels after {} at most {:.0f}%, and every ten "
                      "levels are no easier than the ten before (a red bar is).",
                      CurveRule::FirstLevelShare * 100, CurveRule::LateLevel, CurveRule::LateShare * 100),
          17, Ink);

    // Grid and axes.
    for (double s = 0.0; s <= top + 1e-9; s += step) {
        // The small slack in the loop's bound keeps the topmost line when repeated adding lands a
        // hair above top.
        canvas.Rect(Left, Y(s) - 0.5f, Left + plotW, Y(s) + 0.5f, Faint);
        Label(canvas, Left - 12, Y(s) + 6, Percent(s, step), 17, Ink, 1.0f);
    }
    for (int level = 0; level <= count; level += DifficultyCurve::BandSize) {
        // Band lines fall on the edges between slots, half a slot left of where X would put the
        // level. When count is a multiple of the band size the last line closes the right edge,
        // and it gets no number because no level has it.
        const float x = Left + static_cast<float>(level) / count * plotW;
        canvas.Rect(x - 0.5f, Top, x + 0.5f, Top + plotH, Faint);
        if (level < count) Label(canvas, X(level), Top + plotH + 28, std::to_string(level), 17, Ink, 0.5f);
    }
    canvas.Rect(Left - 1, Top, Left + 1, Top + plotH, Ink);
    canvas.Rect(Left, Top + plotH - 1, Left + plotW, Top + plotH + 1, Ink);
    Label(canvas, Left + plotW * 0.5f, Height - 24, "level (row of the level table)", 20, Ink, 0.5f);

    // The rule's marks: the first level's floor and the late levels' ceiling.
    if (CurveRule::FirstLevelShare <= top) {
        canvas.Rect(X(0) - 10, Y(CurveRule::FirstLevelShare) - 1.5f, X(0) + 10, Y(CurveRule::FirstLevelShare) + 1.5f, RuleColour);
        Label(canvas, X(0) + 14, Y(CurveRule::FirstLevelShare) + 6, "level 0: at least this", 15, RuleColour);
    }
    // The dashes start on the edge after LateLevel, as the ceiling binds only the levels beyond
    // it, and need at least one such level. Each is 8 pixels long in a 14 pixel pitch, and the
    // last is cut at the plot's right edge.
    if (CurveRule::LateShare <= top && count > CurveRule::LateLevel + 1)
        for (float x = X(CurveRule::LateLevel + 0.5); x < Left + plotW; x += 14)
            canvas.Rect(x, Y(CurveRule::LateShare) - 1, std::min(x + 8, Left + plotW), Y(CurveRule::LateShare) + 1, RuleColour);

    // Band means under the points.
    for (size_t b = 0; b < curve.bands.size(); ++b) {
        const double first = static_cast<double>(b * DifficultyCurve::BandSize);
        // The last band may be short: with a band size of 10 and 25 levels, the third runs from 20
        // to 24.
        const double last = std::min<double>(first + DifficultyCurve::BandSize, count) - 1;
        // A higher share means easier, so a band is broken when its mean rises above the one
        // before; the first has nothing to compare with.
        const bool broken = b > 0 && curve.bands[b] > curve.bands[b - 1];
        const float y = Y(curve.bands[b]);
        canvas.Rect(X(first) - 4, y - 2.5f, X(last) + 4, y + 2.5f, broken ? BrokenColour : BandColour, 0.85f);
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        // Point i takes its mode from row i of the level table, so the curve must come from this
        // same definition. The clamp keeps the index inside the four colours.
        const int mode = std::clamp(static_cast<int>(definition.LevelsData.dataArray[i].gamemode), 0, 3);
        canvas.Disc(X(static_cast<double>(i)), Y(levels[i]), 4.5f, ModeColours[mode]);
    }

    // Legend.
    float x = Left + plotW - 600;
    // x carries on past the loop: it starts at 760 and moves 130 per mode, which leaves 1280 for
    // the band bar's entry.
    for (int mode = 0; mode < 4; ++mode) {
        canvas.Disc(x, Top - 14, 5.5f, ModeColours[mode]);
        const std::string name(kGameModeNames.Name(static_cast<GameMode>(mode)));
        Label(canvas, x + 12, Top - 8, name, 16, Ink);
        x += 130;
    }
    canvas.Rect(x - 6, Top - 16, x + 22, Top - 11, BandColour);
    Label(canvas, x + 28, Top - 8, "ten levels", 16, Ink);
    return canvas.ToImage();
}

}  // namespace quobble

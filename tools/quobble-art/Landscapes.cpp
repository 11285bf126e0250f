/*
 * Paints ten portrait scenes, each in a function that starts a Canvas, lays down the sky and works
 * forward to the foreground. Order gives the depth: Ground fills down to the last row, so a nearer
 * layer hides the feet of what stands behind it. Random places come from a generator seeded per
 * scene; adding or removing a draw shifts the later ones in that scene, but not the ridges, which
 * have seeds of their own. Landscapes only lists the functions, and a picture is painted when a
 * caller runs one.
 */
#include "Landscapes.h"

#include <cmath>
#include <functional>

#include "Canvas.h"
#include "Noise.h"
#include "engine/core/Random.h"

namespace quobble::art {
namespace {
constexpr float W = kPictureWidth;
constexpr float H = kPictureHeight;

constexpr Colour Hex(uint32_t rgb) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f};
}

auto Flat(float row) {
    return [row](float) { return row; };
}

// Loose white puffs.
void Clouds(Canvas& c, engine::RandomGenerator& random, int count, float top, float bottom) {
    for (int i = 0; i < count; ++i) {
        const float x = random.Range(0.0f, W), y = random.Range(top, bottom), size = random.Range(40.0f, 90.0f);
        for (int k = 0; k < 6; ++k)
            c.Disc(x + (k - 2.5f) * size * 0.55f, y - std::sin(k * 0.9f) * size * 0.35f, size * random.Range(0.5f, 0.9f),
                   Hex(0xffffff), 0.85f);
    }
}

void Pine(Canvas& c, float x, float groundRow, float height, Colour colour) {
    c.Rect(x - height * 0.03f, groundRow - height * 0.2f, x + height * 0.03f, groundRow + 4, Hex(0x3b2a1e));
    for (int tier = 0; tier < 3; ++tier) {
        // The tiers overlap: at height 100 their bases sit 15, 40 and 65 above the ground and each
        // is 45 tall, so the tip ends at 110, a little over the height asked for.
        const float base = groundRow - height * (0.15f + tier * 0.25f), half = height * (0.32f - tier * 0.07f);
        c.Triangle(x - half, base, x + half, base, x, base - height * 0.45f, colour);
    }
}

// The size is a scale, not a height: the top disc reaches 2.25 sizes above the ground, 90 pixels
// for size 40. The trunk goes first so that the leaves cover its upper end.
void RoundTree(Canvas& c, float x, float groundRow, float size, Colour leaves, Colour trunk) {
    c.Rect(x - size * 0.08f, groundRow - size * 1.2f, x + size * 0.08f, groundRow + 3, trunk);
    c.Disc(x, groundRow - size * 1.5f, size * 0.75f, leaves);
    c.Disc(x - size * 0.45f, groundRow - size * 1.2f, size * 0.5f, leaves);
    c.Disc(x + size * 0.45f, groundRow - size * 1.25f, size * 0.55f, leaves);
}

// Horizontal glints on water.
void Glints(Canvas& c, engine::RandomGenerator& random, int count, float top, float bottom, Colour colour, float centre,
            float spread) {
    for (int i = 0; i < count; ++i) {
        // Depth goes from 0 at the far edge to 1 at the near one and gives perspective: a glint is
        // 2 pixels thick and half its drawn length at the top, 5 thick and one and a half times
        // that length at the bottom. The two rows must differ, as their distance is the divisor.
        const float y = random.Range(top, bottom), depth = (y - top) / (bottom - top);
        const float x = centre + random.Range(-spread, spread) * (0.4f + depth), length = random.Range(20.0f, 90.0f) * (0.5f + depth);
        c.Rect(x - length / 2, y, x + length / 2, y + 2 + 3 * depth, colour, random.Range(0.25f, 0.6f));
    }
}

engine::Image SunnyBay() {
    Canvas c(W, H);
    engine::RandomGenerator random(101);
    c.Sky({Hex(0x3f93d8), Hex(0x8fcbf0), Hex(0xf8ead0), Hex(0xf8ead0)});
    c.Glow(760, 640, 520, Hex(0xfff1c4), 0.55f);
    Clouds(c, random, 5, 200, 600);
    c.Ground(Ridge(11, 930, 45, 260), Hex(0x7f9fb8), Hex(0x6f8fa8));
    c.Ground(Flat(965), Hex(0x3a9ad2), Hex(0x145a8c));
    Glints(c, random, 220, 975, 1480, Hex(0xeaf6ff), 760, 420);
    // Two sails and a hull, painted after the glints so that none cross the boat.
    c.Triangle(300, 1010, 300, 880, 370, 1010, Hex(0xffffff));
    c.Triangle(292, 1010, 292, 900, 240, 1010, Hex(0xf2f2f2));
    c.Rect(230, 1012, 390, 1030, Hex(0x9b4a2c));
    c.Ground(Ridge(12, 1500, 40, 400, 3), Hex(0xf4d9a0), Hex(0xe2b677));
    c.Ground(Ridge(13, 1740, 25, 300, 3), Hex(0xe6c388), Hex(0xd2a566));
    return c.ToImage();
}

engine::Image GreenHills() {
    Canvas c(W, H);
    engine::RandomGenerator random(102);
    c.Sky({Hex(0x5bb8f5), Hex(0xaee0ff), Hex(0xe4f6ff)});
    c.Glow(250, 520, 480, Hex(0xfff6d0), 0.5f);
    Clouds(c, random, 7, 150, 700);
    const float bases[] = {880, 1060, 1260, 1520};
    const Colour tops[] = {Hex(0xa9dba3), Hex(0x86c878), Hex(0x62ad52), Hex(0x45903a)};
    for (int i = 0; i < 4; ++i) {
        c.Ground(Ridge(20 + i, bases[i], 70 + 15 * i, 420 - 40 * i, 3), tops[i], tops[i] * 0.85f);
        if (i == 1 || i == 2)
            for (int t = 0; t < 5; ++t) {
                // The ridge is rebuilt with the same arguments as the hill just painted, so it
                // gives the same skyline; change one without the other and the trees float or
                // sink. The + 30 plants the foot inside the hill.
                const float x = random.Range(60.0f, W - 60.0f);
                RoundTree(c, x, Ridge(20 + i, bases[i], 70 + 15 * i, 420 - 40 * i, 3)(x) + 30, 40 + 15 * i,
                          tops[i] * 0.7f, Hex(0x6b4a2f));
            }
    }
    return c.ToImage();
}

engine::Image PineForest() {
    Canvas c(W, H);
    engine::RandomGenerator random(103);
    c.Sky({Hex(0x6fa8d6), Hex(0xbfd9e6), Hex(0xffd9b0), Hex(0xffe9cc)});
    c.Glow(620, 860, 560, Hex(0xffe0a8), 0.6f);
    c.Ground(Ridge(31, 820, 170, 380, 5, 0.55f), Hex(0x93a9bd), Hex(0x8aa2b5));
    const float rows[] = {1000, 1220, 1480, 1780};
    const Colour greens[] = {Hex(0x6d9484), Hex(0x4c7a63), Hex(0x2f5e48), Hex(0x1c3f2f)};
    for (int r = 0; r < 4; ++r) {
        const float height = 120 + r * 90;
        // Spacing follows the height: 42 to 72 pixels in the back row, where trees are about 120
        // tall, and 136 to 234 in the front one. Starting left of the picture and ending past its
        // right side leaves no bare margin.
        for (float x = random.Range(-40.0f, 0.0f); x < W + 60; x += height * random.Range(0.35f, 0.6f))
            Pine(c, x, rows[r] + random.Range(-20.0f, 20.0f), height * random.Range(0.8f, 1.2f), greens[r]);
        // The floor comes after its trees and hides the trunks that end below it, since their feet
        // scatter by up to 20 rows either way.
        c.Ground(Flat(rows[r] + 10), greens[r], greens[r] * 0.8f);
    }
    return c.ToImage();
}

engine::Image GoldenDunes() {
    Canvas c(W, H);
    engine::RandomGenerator random(104);
    c.Sky({Hex(0x3a86d0), Hex(0x9cc6e4), Hex(0xf7d9a0)});
    c.Glow(540, 760, 640, Hex(0xfff0c0), 0.7f);
    c.Ground(Ridge(41, 1000, 30, 500, 2), Hex(0xe8c087), Hex(0xe0b47a));
    c.Triangle(620, 1000, 860, 1000, 740, 820, Hex(0xd9a760));
    c.Triangle(740, 820, 860, 1000, 790, 1000, Hex(0xb8843f));
    c.Triangle(400, 1005, 540, 1005, 470, 900, Hex(0xd4a05a));
    c.Triangle(470, 900, 540, 1005, 500, 1005, Hex(0xb07d3c));
    const Colour sands[] = {Hex(0xf0b96b), Hex(0xe39b4a), Hex(0xcf7f3a)};
    for (int i = 0; i < 3; ++i) c.Ground(Ridge(42 + i, 1150 + i * 240, 120, 520, 2, 0.3f), sands[i], sands[i] * 0.8f);
    for (int k = 0; k < 2; ++k) {  // a cactus or two
        const float x = 200 + k * 620, ground = 1650 + k * 60, green = k ? 1.0f : 0.9f;
        // A trunk, then each arm as an upright and a crosspiece that overlap by 20 rows, so the
        // elbow shows no gap.
        c.Rect(x - 16, ground - 220, x + 16, ground, Hex(0x4f8a3c) * green);
        c.Rect(x - 70, ground - 150, x - 40, ground - 80, Hex(0x4f8a3c) * green);
        c.Rect(x - 70, ground - 100, x, ground - 74, Hex(0x4f8a3c) * green);
        c.Rect(x + 40, ground - 190, x + 70, ground - 120, Hex(0x4f8a3c) * green);
        c.Rect(x, ground - 140, x + 70, ground - 114, Hex(0x4f8a3c) * green);
    }
    (void)random;
    return c.ToImage();
}

// A range of steep peaks: the lowest of several V shapes, roughened by a ridge.
auto Mountains(uint32_t seed, float base, float height, int count) {
    engine::RandomGenerator random(seed);
    std::vector<glm::vec3> peaks;  // x, top row, slope
    // Peaks may lie up to 100 pixels outside the picture, so that a slope can enter from the side.
    // With base 1000 and height 420 the tips land between rows 580 and 790.
    for (int i = 0; i < count; ++i)
        peaks.push_back({random.Range(-100.0f, W + 100.0f), base - height * random.Range(0.5f, 1.0f), random.Range(0.9f, 1.5f)});
    const Ridge rough(seed + 1, 0, 18, 60, 4, 0.6f);
    // Captured by value, because the lambda outlives these locals. The smallest row wins, as rows
    // count downward: a tip at row 700 with slope 1.2 gives 820 at 100 columns away, which beats a
    // base of 1000. Roughness then moves the result by up to 18 rows.
    return [peaks, base, rough](float x) {
        float row = base;
        for (const glm::vec3& p : peaks) row = std::min(row, p.y + std::abs(x - p.x) * p.z);
        return row + rough(x);
    };
}

// Snow above `snowLine` (a row), rock below: answers the row where the rock starts.
auto RockBelowSnow(std::function<float(float)> mountain, float snowLine) {
    // The seed is fixed, so each range gets the same jagged line, moved to its own snow line.
    const Ridge jagged(5, snowLine, 25, 50, 4, 0.6f);
    return [mountain, jagged](float x) {
        const float top = mountain(x);
        // A top above the line keeps at least 20 rows of snow. With the line at 790, a top at 600
        // gives 790 and one at 785 gives 805, while a top at 800 is already below it and stays
        // bare rock.
        return top >= jagged(x) ? top : std::max(top + 20, jagged(x));
    };
}

engine::Image SnowyPeaks() {
    Canvas c(W, H);
    engine::RandomGenerator random(105);
    c.Sky({Hex(0x4f86cc), Hex(0x9ec2e8), Hex(0xe2eef8)});
    c.Glow(820, 520, 420, Hex(0xffffff), 0.45f);
    const auto far = Mountains(51, 1000, 420, 6);
    // The whole range is filled with snow first, then rock is laid over it from the same function,
    // so the two fills agree on the skyline. The nearer range repeats this on top.
    c.Ground(far, Hex(0xf4f8fc), Hex(0xdfe8f2));
    c.Ground(RockBelowSnow(far, 780), Hex(0x8596ae), Hex(0x6d7e96));
    const auto near = Mountains(53, 1250, 380, 4);
    c.Ground(near, Hex(0xffffff), Hex(0xe6eef6));
    c.Ground(RockBelowSnow(near, 1020), Hex(0x5d6f88), Hex(0x4b5b72));
    c.Ground(Ridge(55, 1380, 50, 400, 3), Hex(0xf6f9fc), Hex(0xd5e2ef));
    for (int i = 0; i < 14; ++i) {
        const float x = random.Range(0.0f, W), row = 1420 + random.Range(0.0f, 380.0f);
        Pine(c, x, row, random.Range(120.0f, 260.0f), Hex(0x25473d));
        c.Triangle(x - 40, row - 60, x + 40, row - 60, x, row - 90, Hex(0xf6f9fc), 0.8f);
    }
    return c.ToImage();
}

engine::Image CityAtDusk() {
    Canvas c(W, H);
    engine::RandomGenerator random(106);
    c.Sky({Hex(0x221a48), Hex(0x6a3a7a), Hex(0xe0606a), Hex(0xffa65a), Hex(0xffc27a)});
    c.Glow(540, 1080, 700, Hex(0xffb070), 0.6f);
    const float skyline = 1180;
    for (int layer = 0; layer < 2; ++layer) {
        const Colour body = layer ? Hex(0x2a1d3a) : Hex(0x5a3b6b);
        // The header has no step: x moves on in the body, by the width drawn there plus a gap.
        for (float x = random.Range(-60.0f, 0.0f); x < W;) {
            const float width = random.Range(60.0f, 150.0f), top = skyline - random.Range(120.0f, layer ? 520.0f : 380.0f);
            c.Rect(x, top, x + width, skyline + 2, body);
            // Only the front layer has windows. The bounds keep each pane of 14 by 20 inside its
            // wall: a house 60 wide fits one column, one 150 wide fits four.
            if (layer)
                for (float wy = top + 24; wy < skyline - 20; wy += 38)
                    for (float wx = x + 14; wx < x + width - 22; wx += 30)
                        if (random.Value() < 0.35f) c.Rect(wx, wy, wx + 14, wy + 20, Hex(0xffd27f), 0.9f);
            x += width + random.Range(4.0f, 30.0f);
        }
    }
    c.Ground(Flat(skyline), Hex(0x3a2550), Hex(0x130d24));
    Glints(c, random, 260, skyline + 10, 1780, Hex(0xffa860), 540, 380);
    c.Rect(0, 1780, W, H, Hex(0x1a1226));  // the quay
    return c.ToImage();
}

engine::Image LavenderFields() {
    Canvas c(W, H);
    engine::RandomGenerator random(107);
    c.Sky({Hex(0x86bff0), Hex(0xcfe3f7), Hex(0xf6e6f0)});
    c.Glow(300, 700, 500, Hex(0xfff3d6), 0.5f);
    Clouds(c, random, 4, 200, 520);
    const float horizon = 1040;
    c.Ground(Ridge(71, horizon - 40, 40, 420, 3), Hex(0xa4bd92), Hex(0x9db58a));
    c.Ground(Flat(horizon), Hex(0x7c9a58), Hex(0x5f7f3e));
    const float vanishX = 560;
    for (int row = -14; row <= 14; ++row) {  // rows of lavender running to the horizon
        // Each row is a triangle from the vanishing point to a base 40 rows below the picture, 95
        // wide with a gap of 55 to the next. The outer ones end far outside, from -1540 to 2755,
        // because the rows bunch together near the horizon and fewer would leave more of the sides
        // bare there.
        const float left = vanishX + row * 150.0f, right = left + 95.0f;
        c.Triangle(vanishX, horizon, left * 1.0f, H + 40, right, H + 40, Hex(0x9270c8));
        c.Triangle(vanishX, horizon, left + 20, H + 40, right - 20, H + 40, Hex(0xb08ee0), 0.6f);
    }
    RoundTree(c, 860, 1010, 70, Hex(0x4f7a3a), Hex(0x5b3f2a));
    return c.ToImage();
}

engine::Image NightLake() {
    Canvas c(W, H);
    engine::RandomGenerator random(108);
    c.Sky({Hex(0x07112b), Hex(0x1b2b5e), Hex(0x34477e)});
    // Stars reach down to row 950, while the ridge may rise to 810; the mountains are painted
    // later and cover the stars that fall behind them.
    for (int i = 0; i < 160; ++i)
        c.Disc(random.Range(0.0f, W), random.Range(0.0f, 950.0f), random.Range(1.0f, 2.6f), Hex(0xffffff),
               random.Range(0.4f, 1.0f));
    c.Glow(300, 440, 420, Hex(0xbcd0ff), 0.35f);
    c.Ground(Ridge(81, 960, 150, 360, 5, 0.55f), Hex(0x1f2e55), Hex(0x1a284c));
    c.Ground(Flat(1100), Hex(0x1c2b55), Hex(0x0b1430));
    Glints(c, random, 200, 1110, 1600, Hex(0xd8e4ff), 300, 160);
    c.Ground(Ridge(82, 1640, 40, 300, 3), Hex(0x0d1530), Hex(0x070c1e));
    for (int i = 0; i < 9; ++i) Pine(c, random.Range(500.0f, W), 1660 + random.Range(0.0f, 120.0f), random.Range(220.0f, 360.0f), Hex(0x050a18));
    return c.ToImage();
}

engine::Image AutumnValley() {
    Canvas c(W, H);
    engine::RandomGenerator random(109);
    c.Sky({Hex(0x78aee0), Hex(0xc6dcec), Hex(0xfbe3b8)});
    c.Glow(780, 700, 520, Hex(0xffe8b0), 0.55f);
    Clouds(c, random, 4, 180, 560);
    const Colour hills[] = {Hex(0xc9a77a), Hex(0xb5894f), Hex(0x9c6e38), Hex(0x7c5428)};
    const Colour leaves[] = {Hex(0xe0782f), Hex(0xc0432b), Hex(0xe9b53b), Hex(0xd35f27)};
    for (int i = 0; i < 4; ++i) {
        // Kept in a variable so that the trees stand on the very line the hill is filled with.
        // Nearer hills carry more and larger trees: 4 of size 30 on the first, 10 of size 78 on
        // the last.
        const Ridge ridge(90 + i, 930 + i * 210, 70, 380, 3);
        c.Ground(ridge, hills[i], hills[i] * 0.85f);
        for (int t = 0; t < 4 + i * 2; ++t) {
            const float x = random.Range(0.0f, W);
            RoundTree(c, x, ridge(x) + 40 + random.Range(0.0f, 60.0f), 30 + i * 16, leaves[random.Range(0, 4)],
                      Hex(0x4a2f1c));
        }
    }
    return c.ToImage();
}

engine::Image TropicalIsland() {
    Canvas c(W, H);
    engine::RandomGenerator random(110);
    c.Sky({Hex(0x2fa9ec), Hex(0x86d4f7), Hex(0xd4f3fc)});
    c.Glow(820, 560, 480, Hex(0xffffe0), 0.5f);
    Clouds(c, random, 5, 180, 640);
    c.Ground(Flat(1000), Hex(0x46d2d6), Hex(0x168ab0));
    Glints(c, random, 160, 1010, 1500, Hex(0xffffff), 540, 480);
    // A parabola 600 wide around column 560: row 910 in the middle, 942.5 at 150 columns off it,
    // and level at 1040 from 300 columns outward.
    auto island = [](float x) {
        const float t = (x - 560) / 300;
        return 1040 - 130 * std::max(0.0f, 1 - t * t);
    };
    c.Ground(island, Hex(0x57a84a), Hex(0x3c8a38));
    c.Ground([&](float x) { return std::max(island(x) + 40, 1010.0f); }, Hex(0xf3dba4), Hex(0xeccb8a));
    // The two fills above run down to the last row, so water is painted again from row 1060 to cut
    // the island off.
    c.Ground(Flat(1060), Hex(0x3fcbd2), Hex(0x1a8fb0), 1.0f);
    for (int p = 0; p < 3; ++p) {  // palms: a bent trunk and a fan of leaves
        const float baseX = 470 + p * 90, baseY = 960 + std::abs(p - 1) * 20, lean = (p - 1) * 40.0f + 20, tall = 190 - p * 20;
        for (int s = 0; s <= 20; ++s) {
            // The square bends the trunk: halfway up it has moved only a quarter of the lean. The
            // discs are at most 9.5 rows apart and at least 12 pixels across, so they merge into
            // one stem.
            const float t = s / 20.0f;
            c.Disc(baseX + lean * t * t, baseY - tall * t, 9 - 3 * t, Hex(0x7a5a36));
        }
        const float topX = baseX + lean, topY = baseY - tall;
        for (int leaf = 0; leaf < 6; ++leaf) {
            // The + 30 makes the widest leaves droop: their tips end about 94 columns out and 18
            // rows below the crown, while the steepest end about 9 rows above it.
            const float angle = 3.14159f * (0.1f + leaf * 0.16f);
            c.Triangle(topX, topY - 6, topX, topY + 6, topX + std::cos(angle) * 110 * (leaf % 2 ? 1 : -1) * 0.9f,
                       topY - std::sin(angle) * 40 + 30, Hex(0x2f8a3a));
        }
    }
    c.Ground(Ridge(111, 1720, 30, 320, 3), Hex(0xf5e2b2), Hex(0xe9cd8e));
    return c.ToImage();
}

}  // namespace

const std::vector<Landscape>& Landscapes() {
    // Built on the first call and shared afterwards, so the returned reference stays good.
    // AppIcons looks up sunny_bay by name and takes the first entry if that fails, so names and
    // order matter there.
    static const std::vector<Landscape> all = {
        {"sunny_bay", SunnyBay},         {"green_hills", GreenHills},       {"pine_forest", PineForest},
        {"golden_dunes", GoldenDunes},   {"snowy_peaks", SnowyPeaks},       {"city_at_dusk", CityAtDusk},
        {"lavender_fields", LavenderFields}, {"night_lake", NightLake},     {"autumn_valley", AutumnValley},
        {"tropical_island", TropicalIsland},
    };
    return all;
}

}  // namespace quobble::art

/*
 * Interpolates between random numbers that the constructors draw from a seed and that are only
 * read afterwards, so a given position always yields the same value. Ridge sums octaves along a
 * line; TileNoise blends the four corners of a cell in a wrapping grid.
 */
#include "Noise.h"

#include <cmath>

#include "engine/core/Random.h"

namespace quobble::art {
namespace {
constexpr int kKnots = 4096;
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }
}  // namespace

Ridge::Ridge(uint32_t seed, float base, float amplitude, float wavelength, int octaves, float roughness)
    : base_(base), amplitude_(amplitude), wavelength_(wavelength), roughness_(roughness), octaves_(octaves) {
    engine::RandomGenerator random(seed);
    lattice_.resize(kKnots);
    for (float& v : lattice_) v = random.Range(-1.0f, 1.0f);
}

float Ridge::operator()(float x) const {
    float sum = 0.0f, weight = 1.0f, total = 0.0f, wavelength = wavelength_;
    for (int o = 0; o < octaves_; ++o) {
        // The shift by 97 knots keeps the octaves from all starting on the same knot at x = 0.
        const float t = x / wavelength + o * 97.0f;
        const int i = static_cast<int>(std::floor(t));
        const float f = Smooth(t - i);
        // A negative i wraps properly because kKnots is a power of two: -1 becomes 4095, next to
        // knot 0.
        const float a = lattice_[static_cast<std::size_t>(i) % kKnots], b = lattice_[static_cast<std::size_t>(i + 1) % kKnots];
        sum += (a + (b - a) * f) * weight;
        total += weight;
        weight *= roughness_;
        wavelength *= 0.5f;
    }
    // Dividing by the summed weights keeps the row within the amplitude of the base for one octave
    // or more.
    return base_ + amplitude_ * sum / total;
}

TileNoise::TileNoise(uint32_t seed, int cells) : cells_(cells) {
    engine::RandomGenerator random(seed);
    lattice_.resize(static_cast<std::size_t>(cells) * cells);
    for (float& v : lattice_) v = random.Value();
}

float TileNoise::operator()(float u, float v) const {
    const float x = (u - std::floor(u)) * cells_, y = (v - std::floor(v)) * cells_;
    // For a tiny negative u the fraction can round to exactly 1, making x equal cells_; the
    // remainder brings that back to cell 0.
    const int x0 = static_cast<int>(x) % cells_, y0 = static_cast<int>(y) % cells_;
    const int x1 = (x0 + 1) % cells_, y1 = (y0 + 1) % cells_;
    const float fx = Smooth(x - std::floor(x)), fy = Smooth(y - std::floor(y));
    auto at = [this](int i, int j) { return lattice_[static_cast<std::size_t>(j) * cells_ + i]; };
    const float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * fx;
    const float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * fx;
    return top + (bottom - top) * fy;
}

}  // namespace quobble::art

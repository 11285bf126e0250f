#pragma once
#include <cstdint>
#include <vector>

namespace quobble::art {

// A skyline for Canvas::Ground: a base row plus fractal value noise, fixed by its seed.
class Ridge {
public:
    // base and amplitude in pixels; wavelength of the first octave in pixels.
    Ridge(uint32_t seed, float base, float amplitude, float wavelength, int octaves = 4, float roughness = 0.5f);
    float operator()(float x) const;

private:
    float base_, amplitude_, wavelength_, roughness_;
    int octaves_;
    std::vector<float> lattice_;  // one random value per knot, shared by the octaves at offsets
};

// Value noise on a wrapping lattice of cells × cells over [0, 1)², so a texture made from it tiles.
class TileNoise {
public:
    TileNoise(uint32_t seed, int cells);
    float operator()(float u, float v) const;  // 0..1

private:
    int cells_;
    std::vector<float> lattice_;
};

}  // namespace quobble::art

/*
 * Blends between neighbouring colours of a list by game time and writes the result to the
 * material.
 */
#include "playfield/OutlineMaterialColorize.h"

#include <cmath>

#include "engine/core/Time.h"

namespace quobble {

void OutlineMaterialColorize::Update() {
    frameCount += 1;
    if (frameCount % 5 == 0) UpdateColor();
}

void OutlineMaterialColorize::UpdateColor() {
    if (!outline || colors.empty()) return;
    const double time = engine::Time::time;
    const size_t n = colors.size();
    // With three colours, time 7.25 gives i = 1, j = 2 and a quarter of the way; time 8.5 blends
    // halfway from the last colour to the first.
    const size_t i = static_cast<size_t>(time) % n;
    const size_t j = i + 1 == n ? 0 : i + 1;
    const float f = static_cast<float>(std::fmod(time, 1.0));
    outline->color = colors[i] + (colors[j] - colors[i]) * f;
}

}  // namespace quobble

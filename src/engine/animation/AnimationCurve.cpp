/*
 * Turns a list of keys into a value for a given time. The constructor leaves finite keys in time
 * order, and both the segment search in Evaluate and the neighbour arithmetic in Slope rely on
 * that. Slope is used only by the Smooth case, once for each end of the segment.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, Interpolation interpolation)
    : keys_(std::move(keys)), interpolation_(interpolation) {
    keys_.erase(std::remove_if(keys_.begin(), keys_.end(),
                               [](const Keyframe& k) { return !std::isfinite(k.time) || !std::isfinite(k.value); }),
                keys_.end());
    // Keys at the same time keep their given order, which makes a jump: with (1, 0) then (1, 5) in
    // mid-curve, Evaluate(1) gives 5.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

// The tangent at a key for Smooth: flat at both ends and at peaks and troughs, elsewhere the
// slope through the neighbours, limited so that the curve stays between its keys.
float AnimationCurve::Slope(size_t k) const {
    if (k == 0 || k + 1 >= keys_.size()) return 0.0f;
    const Keyframe& a = keys_[k - 1];
    const Keyframe& b = keys_[k];
    const Keyframe& c = keys_[k + 1];
    const float left = (b.value - a.value) / std::max(b.time - a.time, 1e-6f);
    const float right = (c.value - b.value) / std::max(c.time - b.time, 1e-6f);
    if (left * right <= 0.0f) return 0.0f;
    const float slope = (c.value - a.value) / std::max(c.time - a.time, 1e-6f);
    // Keys (0, 0), (1, 1), (2, 10) have side slopes 1 and 9; the slope across both, 5, is cut to
    // 3.
    const float limit = 3.0f * std::min(std::abs(left), std::abs(right));
    return std::clamp(slope, -limit, limit);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // Negated so that a NaN time also takes the first value.
    if (!(time > keys_.front().time)) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const size_t i = static_cast<size_t>(next - keys_.begin()) - 1;
    const Keyframe& a = keys_[i];
    const Keyframe& b = keys_[i + 1];
    // Above zero, because upper_bound picks a key strictly later than time.
    const float h = b.time - a.time;
    const float s = (time - a.time) / h;
    switch (interpolation_) {
        case Interpolation::Constant: return a.value;
        case Interpolation::Linear: return a.value + (b.value - a.value) * s;
        case Interpolation::Smooth: break;
    }
    // Cubic Hermite blend: slopes are per second while s runs from 0 to 1, hence the factor h.
    const float s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * h * Slope(i) + (-2 * s3 + 3 * s2) * b.value +
           (s3 - s2) * h * Slope(i + 1);
}

}  // namespace engine

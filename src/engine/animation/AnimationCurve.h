#pragma once
#include <cstddef>
#include <vector>

namespace engine {

// How a curve runs between two keys. Smooth eases: the slope is zero at the first and last keys
// and at every key that is a peak or a trough, so a value never overshoots its keys.
enum class Interpolation { Linear, Smooth, Constant };

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
};

// One animated value over time. Before the first key it holds the first value, after the last
// key the last value.
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::vector<Keyframe> keys, Interpolation interpolation = Interpolation::Linear);

    float Evaluate(float time) const;
    const std::vector<Keyframe>& keys() const { return keys_; }
    Interpolation interpolation() const { return interpolation_; }
    float length() const { return keys_.empty() ? 0.0f : keys_.back().time; }

private:
    float Slope(std::size_t key) const;

    std::vector<Keyframe> keys_;  // by time
    Interpolation interpolation_ = Interpolation::Linear;
};

}  // namespace engine

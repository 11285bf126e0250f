/*
 * Stores a clip as one float curve per pair of object path and property, and poses an object tree
 * from those curves at a given time. The Animate calls split vector keys into channels and hand
 * them to SetCurve; SampleAnimation gathers the evaluated channels by path into a Pose, then
 * applies them object by object. Time is taken as given, so looping is up to the caller. Channels
 * of one vector must be adjacent in AnimatedProperty, since Pose addresses them by offset.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/animation/IColorTarget.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Sizes the array in Pose, so Active has to stay the last property.
constexpr size_t kPropertyCount = static_cast<size_t>(AnimatedProperty::Active) + 1;

template <class V>
AnimationCurve Channel(const std::vector<Key<V>>& keys, int channel, Interpolation interpolation) {
    std::vector<Keyframe> frames;
    frames.reserve(keys.size());
    for (const auto& k : keys) frames.push_back({k.time, k.value[channel]});
    return AnimationCurve(std::move(frames), interpolation);
}

// The animated channels of one object for one sample.
struct Pose {
    // Null when the path leads to no object; its channels are still collected but not applied.
    GameObject* object;
    // An empty slot means not animated, which differs from a value of 0.
    std::array<std::optional<float>, kPropertyCount> values;

    std::optional<float> Get(AnimatedProperty p) const { return values[static_cast<size_t>(p)]; }
    bool AnyOf(AnimatedProperty first, int count) const {
        for (int i = 0; i < count; ++i)
            if (values[static_cast<size_t>(first) + static_cast<size_t>(i)]) return true;
        return false;
    }
    // The three (or four) channels from `first` on, over the current value where not animated.
    template <class V>
    V Over(V current, AnimatedProperty first) const {
        // With only PositionY animated to 2, a current (1, 5, 3) becomes (1, 2, 3).
        for (int i = 0; i < V::length(); ++i)
            if (const auto& v = values[static_cast<size_t>(first) + static_cast<size_t>(i)]) current[i] = *v;
        return current;
    }

    void Apply() const {
        Transform& t = object->transform();
        if (AnyOf(AnimatedProperty::PositionX, 3)) t.SetLocalPosition(Over(t.localPosition(), AnimatedProperty::PositionX));
        if (AnyOf(AnimatedProperty::RotationX, 3)) {
            // Reading the Euler angles back is only needed for the channels the clip leaves alone.
            const bool all = Get(AnimatedProperty::RotationX) && Get(AnimatedProperty::RotationY) &&
                             Get(AnimatedProperty::RotationZ);
            t.SetLocalEulerAngles(Over(all ? glm::vec3(0.0f) : t.localEulerAngles(), AnimatedProperty::RotationX));
        }
        if (AnyOf(AnimatedProperty::ScaleX, 3)) t.SetLocalScale(Over(t.localScale(), AnimatedProperty::ScaleX));
        // Each target starts from its own colour, so a clip that animates only opacity keeps the
        // red, green and blue of each.
        if (AnyOf(AnimatedProperty::ColorR, 4))
            for (IColorTarget* target : object->GetComponents<IColorTarget>())
                target->SetAnimatedColor(Over(target->GetAnimatedColor(), AnimatedProperty::ColorR));
        if (const auto active = Get(AnimatedProperty::Active)) object->SetActive(*active > 0.5f);
    }
};

}  // namespace

AnimationClip::AnimationClip(std::string name, WrapMode wrapMode) : name(std::move(name)), wrapMode(wrapMode) {}

void AnimationClip::SetCurve(std::string path, AnimatedProperty property, AnimationCurve curve) {
    // One binding per path and property: a second curve replaces the first in place, so
    // AnimateOpacity after AnimateColor overrides just the alpha.
    for (Binding& b : bindings_)
        if (b.path == path && b.property == property) {
            b.curve = std::move(curve);
            return;
        }
    bindings_.push_back({std::move(path), property, std::move(curve)});
}

void AnimationClip::AnimatePosition(const std::string& path, const std::vector<Key<glm::vec3>>& keys,
                                    Interpolation interpolation) {
    SetCurve(path, AnimatedProperty::PositionX, Channel(keys, 0, interpolation));
    SetCurve(path, AnimatedProperty::PositionY, Channel(keys, 1, interpolation));
    SetCurve(path, AnimatedProperty::PositionZ, Channel(keys, 2, interpolation));
}

void AnimationClip::AnimateRotation(const std::string& path, const std::vector<Key<glm::vec3>>& eulerDegrees,
                                    Interpolation interpolation) {
    // Angles are stored as separate plain numbers with no wrapping here: keys of 350 and 10 stay
    // 340 degrees apart.
    SetCurve(path, AnimatedProperty::RotationX, Channel(eulerDegrees, 0, interpolation));
    SetCurve(path, AnimatedProperty::RotationY, Channel(eulerDegrees, 1, interpolation));
    SetCurve(path, AnimatedProperty::RotationZ, Channel(eulerDegrees, 2, interpolation));
}

void AnimationClip::AnimateScale(const std::string& path, const std::vector<Key<glm::vec3>>& keys,
                                 Interpolation interpolation) {
    SetCurve(path, AnimatedProperty::ScaleX, Channel(keys, 0, interpolation));
    SetCurve(path, AnimatedProperty::ScaleY, Channel(keys, 1, interpolation));
    SetCurve(path, AnimatedProperty::ScaleZ, Channel(keys, 2, interpolation));
}

void AnimationClip::AnimateColor(const std::string& path, const std::vector<Key<glm::vec4>>& keys,
                                 Interpolation interpolation) {
    SetCurve(path, AnimatedProperty::ColorR, Channel(keys, 0, interpolation));
    SetCurve(path, AnimatedProperty::ColorG, Channel(keys, 1, interpolation));
    SetCurve(path, AnimatedProperty::ColorB, Channel(keys, 2, interpolation));
    SetCurve(path, AnimatedProperty::ColorA, Channel(keys, 3, interpolation));
}

void AnimationClip::AnimateOpacity(const std::string& path, const std::vector<Key<float>>& keys,
                                   Interpolation interpolation) {
    std::vector<Keyframe> frames;
    for (const auto& k : keys) frames.push_back({k.time, k.value});
    SetCurve(path, AnimatedProperty::ColorA, AnimationCurve(std::move(frames), interpolation));
}

void AnimationClip::AddEvent(float time, std::string function) {
    // An event goes after those of equal time, which keeps call order. The search uses the raw
    // time, so a negative one lands at the front and is stored as 0, leaving the list sorted.
    auto at = std::upper_bound(events_.begin(), events_.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, {std::max(0.0f, time), std::move(function)});
}

float AnimationClip::length() const {
    // The list is sorted, so the last event is the latest; one at 3 after curves that end at 2
    // makes the clip 3 long.
    float length = events_.empty() ? 0.0f : events_.back().time;
    for (const Binding& b : bindings_) length = std::max(length, b.curve.length());
    return length;
}

void AnimationClip::SampleAnimation(GameObject& root, float time) const {
    std::vector<std::pair<const std::string*, Pose>> poses;
    for (const Binding& b : bindings_) {
        auto it = std::find_if(poses.begin(), poses.end(), [&](const auto& p) { return *p.first == b.path; });
        // First binding of this path: the child is looked up once and the result kept, even when
        // it is null. An empty path means the root itself.
        if (it == poses.end()) {
            Transform* target = b.path.empty() ? &root.transform() : root.transform().Find(b.path);
            poses.push_back({&b.path, Pose{target ? &target->gameObject() : nullptr, {}}});
            it = std::prev(poses.end());
        }
        it->second.values[static_cast<size_t>(b.property)] = b.curve.Evaluate(time);
    }
    // Applied once the curves are all evaluated, so that the channels of one vector go in with a
    // single write.
    for (const auto& [path, pose] : poses)
        if (pose.object) pose.Apply();
}

}  // namespace engine

#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"

namespace engine {

class GameObject;

enum class WrapMode {
    Once,          // plays to the end, keeps the last pose and stops
    Loop,          // starts again from the beginning
    PingPong,      // runs back and forth
    ClampForever,  // holds the last pose and keeps playing
};

// What a curve drives on its target object. Position, rotation (Euler degrees) and scale are
// local; colour goes through the IColorTarget components of the target; Active shows the object
// while the value is above 0.5 (use Interpolation::Constant).
enum class AnimatedProperty {
    PositionX, PositionY, PositionZ,
    RotationX, RotationY, RotationZ,
    ScaleX, ScaleY, ScaleZ,
    ColorR, ColorG, ColorB, ColorA,
    Active,
};

// A function named at a time of a clip: when playback passes it, every component on the
// Animation's object that implements IAnimationEventHandler is told the name (once per pass).
struct AnimationEvent {
    float time = 0.0f;
    std::string function;
};

template <class V>
struct Key {
    float time;
    V value;
};

// Keyframed curves of an object and its children (a child is named by its path under the object,
// "" for the object itself, "a/b" walking down), with events. Clips are authored in code and
// shared between the objects that play them.
class AnimationClip {
public:
    struct Binding {
        std::string path;
        AnimatedProperty property;
        AnimationCurve curve;
    };

    explicit AnimationClip(std::string name, WrapMode wrapMode = WrapMode::Once);

    std::string name;
    WrapMode wrapMode;

    // Replaces the curve of the same path and property, if any.
    void SetCurve(std::string path, AnimatedProperty property, AnimationCurve curve);
    void AnimatePosition(const std::string& path, const std::vector<Key<glm::vec3>>& keys,
                         Interpolation interpolation = Interpolation::Linear);
    void AnimateRotation(const std::string& path, const std::vector<Key<glm::vec3>>& eulerDegrees,
                         Interpolation interpolation = Interpolation::Linear);
    void AnimateScale(const std::string& path, const std::vector<Key<glm::vec3>>& keys,
                      Interpolation interpolation = Interpolation::Linear);
    void AnimateColor(const std::string& path, const std::vector<Key<glm::vec4>>& keys,
                      Interpolation interpolation = Interpolation::Linear);
    void AnimateOpacity(const std::string& path, const std::vector<Key<float>>& keys,
                        Interpolation interpolation = Interpolation::Linear);
    void AddEvent(float time, std::string function);

    // The time of the last key or event.
    float length() const;
    const std::vector<Binding>& bindings() const { return bindings_; }
    const std::vector<AnimationEvent>& events() const { return events_; }  // by time

    // Poses `root` and its children as the clip has them at `time` seconds (no events).
    void SampleAnimation(GameObject& root, float time) const;

private:
    std::vector<Binding> bindings_;
    std::vector<AnimationEvent> events_;
};

}  // namespace engine

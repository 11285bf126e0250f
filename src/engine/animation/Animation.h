#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

// Receives the clip events of the Animation on the same object.
class IAnimationEventHandler {
public:
    virtual ~IAnimationEventHandler() = default;
    virtual void OnAnimationEvent(const std::string& function) = 0;
};

// Plays named clips on its object, one at a time, on game time. Play poses the object at the
// clip's start at once and always starts from the beginning; from the next frame on, the clip
// advances by each frame's delta time and is sampled in LateUpdate, after the game's Update.
// Stopping keeps the pose. The default clip is the first one added unless SetClip names another;
// with playAutomatically it starts when the component starts. While the component's timers are
// held (PauseTimers) the playing clip holds its pose and time, and goes on from there when released.
class Animation : public Cloneable<Animation> {
public:
    bool playAutomatically = true;

    // Under the clip's own name, or the given one; a clip of the same name is replaced.
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    void AddClip(std::shared_ptr<const AnimationClip> clip, std::string name);
    void RemoveClip(std::string_view name);
    const AnimationClip* GetClip(std::string_view name) const;
    int GetClipCount() const { return static_cast<int>(clips_.size()); }
    // The default clip, or nullptr.
    const AnimationClip* clip() const;
    void SetClip(std::string_view name);

    // False (with a warning) when there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    void Stop();
    void Stop(std::string_view name);
    bool isPlaying() const { return playing_ >= 0; }
    bool IsPlaying(std::string_view name) const;
    // Seconds since the playing clip started (not wrapped), or 0.
    float time() const { return isPlaying() ? static_cast<float>(time_) : 0.0f; }

    void Start() override;
    void LateUpdate() override;

private:
    struct Entry {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
    };
    int Find(std::string_view name) const;
    void FireEvents(const AnimationClip& clip, double from, double to, bool includeFrom);

    std::vector<Entry> clips_;
    std::string defaultClip_;
    int playing_ = -1;          // index into clips_
    double time_ = 0.0;
    int64_t startFrame_ = -1;   // the clip does not advance in the frame it was started in
    bool firstAdvance_ = false; // events at the clip's very start fire with the first advance
    uint64_t playCount_ = 0;    // tells an event handler's Play or Stop from the clip it interrupts
    std::vector<std::string> warnedClips_;  // clips already reported for a missing child
};

}  // namespace engine

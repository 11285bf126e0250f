/*
 * Drives playback from an index into the clip list and a playing time that is left unwrapped. Play
 * sets both and applies the first pose; LateUpdate in later frames adds the delta, maps the total
 * into the clip, samples the pose and then fires the events in the span just covered. Handlers run
 * inside that update and may call Play or Stop, so both bump a shared counter that the update and
 * the event loop compare before they go on.
 */
#include "engine/animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// More passes than this in one frame are not worth an event each.
constexpr double kMaxPassesPerFrame = 1000;

// The clip time that `elapsed` seconds of playing reach.
double LocalTime(double elapsed, double length, WrapMode wrap) {
    // A clip without duration has a single moment, and fmod by zero would give NaN.
    if (length <= 0.0) return 0.0;
    switch (wrap) {
        case WrapMode::Loop: return std::fmod(elapsed, length);
        case WrapMode::PingPong: {
            const double p = std::fmod(elapsed, 2.0 * length);
            // The way back mirrors the way out: with length 2, 3 seconds of playing give 4 - 3 =
            // 1.
            return p <= length ? p : 2.0 * length - p;
        }
        case WrapMode::Once:
        case WrapMode::ClampForever: break;
    }
    return std::min(elapsed, length);
}

bool Repeats(WrapMode wrap) { return wrap == WrapMode::Loop || wrap == WrapMode::PingPong; }

}  // namespace

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) {
        LogWarning("Animation on '" + gameObject().name + "': AddClip was given no clip");
        return;
    }
    std::string name = clip->name;
    AddClip(std::move(clip), std::move(name));
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (!clip) {
        LogWarning("Animation on '" + gameObject().name + "': AddClip was given no clip for '" + name + "'");
        return;
    }
    // Replacing in place keeps the indices valid, so a clip playing under this name goes on from
    // the same time with the new data.
    if (const int i = Find(name); i >= 0) {
        clips_[static_cast<size_t>(i)].clip = std::move(clip);
        return;
    }
    clips_.push_back({std::move(name), std::move(clip)});
}

void Animation::RemoveClip(std::string_view name) {
    const int i = Find(name);
    if (i < 0) return;
    // Stopped before the erase, or playing_ would point at the neighbour. A clip further back
    // shifts down: playing 2 becomes 1 when 0 is removed.
    if (playing_ == i) Stop();
    clips_.erase(clips_.begin() + i);
    if (playing_ > i) --playing_;
}

int Animation::Find(std::string_view name) const {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) return static_cast<int>(i);
    return -1;
}

const AnimationClip* Animation::GetClip(std::string_view name) const {
    const int i = Find(name);
    return i < 0 ? nullptr : clips_[static_cast<size_t>(i)].clip.get();
}

const AnimationClip* Animation::clip() const {
    if (!defaultClip_.empty())
        if (const AnimationClip* named = GetClip(defaultClip_)) return named;
    return clips_.empty() ? nullptr : clips_.front().clip.get();
}

void Animation::SetClip(std::string_view name) { defaultClip_ = std::string(name); }

bool Animation::Play() {
    if (clips_.empty()) {
        LogWarning("Animation on '" + gameObject().name + "' has no default clip to play");
        return false;
    }
    const int i = Find(defaultClip_);
    return Play(clips_[static_cast<size_t>(i < 0 ? 0 : i)].name);
}

bool Animation::Play(std::string_view name) {
    const int i = Find(name);
    if (i < 0) {
        LogWarning("Animation on '" + gameObject().name + "' has no clip named '" + std::string(name) + "'");
        return false;
    }
    const AnimationClip& clip = *clips_[static_cast<size_t>(i)].clip;
    // Keyed by the clip's own name, not the one it was added under, so a clip registered twice
    // warns once.
    const auto& names = warnedClips_;
    if (std::find(names.begin(), names.end(), clip.name) == names.end()) {
        for (const auto& b : clip.bindings())
            if (!b.path.empty() && !transform().Find(b.path)) {
                LogWarning("Animation on '" + gameObject().name + "': clip '" + clip.name + "' animates '" + b.path +
                           "', which is not among its children");
                warnedClips_.push_back(clip.name);
                break;
            }
    }
    playing_ = i;
    time_ = 0.0;
    startFrame_ = Time::frameCount;
    firstAdvance_ = true;
    // Tells a running LateUpdate or FireEvents that its clip was interrupted, even when the same
    // clip is played again.
    ++playCount_;
    clip.SampleAnimation(gameObject(), 0.0f);
    return true;
}

void Animation::Stop() {
    playing_ = -1;
    time_ = 0.0;
    ++playCount_;
}

void Animation::Stop(std::string_view name) {
    if (IsPlaying(name)) Stop();
}

bool Animation::IsPlaying(std::string_view name) const {
    return playing_ >= 0 && clips_[static_cast<size_t>(playing_)].name == name;
}

void Animation::Start() {
    if (playAutomatically && !isPlaying() && !clips_.empty()) Play();
}

void Animation::LateUpdate() {
    if (playing_ < 0 || startFrame_ == Time::frameCount) return;
    // Held with the component's timers: the clip stays at its pose and goes on from there.
    if (timersPaused()) return;
    // Keep the clip alive while its own events run: they may replace it.
    const std::shared_ptr<const AnimationClip> clip = clips_[static_cast<size_t>(playing_)].clip;
    const double from = time_;
    time_ += Time::deltaTime;
    const double length = clip->length();
    clip->SampleAnimation(gameObject(), static_cast<float>(LocalTime(time_, length, clip->wrapMode)));

    const uint64_t play = playCount_;
    const bool includeFrom = firstAdvance_;
    // Cleared before the handlers run, because a Play from one of them sets it again for its own
    // clip.
    firstAdvance_ = false;
    FireEvents(*clip, from, time_, includeFrom);
    // An event may have stopped the clip, started another or destroyed the object.
    if (play != playCount_ || !IsAlive()) return;
    // The end pose was sampled above, so Once can stop here; ClampForever stays playing and keeps
    // holding it.
    if (clip->wrapMode == WrapMode::Once && time_ >= length) Stop();
}

// Fires the clip's events met between two playing times, one per pass through the clip.
void Animation::FireEvents(const AnimationClip& clip, double from, double to, bool includeFrom) {
    if (clip.events().empty()) return;
    const double length = clip.length();
    struct Occurrence {
        double at;
        const std::string* function;
    };
    std::vector<Occurrence> due;
    // Open at the start and closed at the end, so an event on a frame boundary fires once: 0.5
    // belongs to 0.4..0.5, not to 0.5..0.6.
    const auto inRange = [&](double at) { return (includeFrom ? at >= from : at > from) && at <= to; };
    if (!Repeats(clip.wrapMode) || length <= 0.0) {
        for (const AnimationEvent& e : clip.events())
            if (inRange(e.time)) due.push_back({e.time, &e.function});
    } else {
        const double last = std::floor(to / length);
        // Passes count from 0 on the unwrapped time. After a very long frame the earliest passes
        // are dropped, which bounds the loop.
        const double first = std::max(std::floor(from / length), last - kMaxPassesPerFrame);
        for (double pass = first; pass <= last; ++pass) {
            const bool pingPong = clip.wrapMode == WrapMode::PingPong;
            const bool backwards = pingPong && std::fmod(pass, 2.0) != 0.0;
            for (const AnimationEvent& e : clip.events()) {
                // At a ping-pong turn one pass ends where the next begins: that moment counts once.
                const double turn = backwards ? length : 0.0;
                if (pingPong && pass > 0 && e.time == turn) continue;
                // Length 2, event at 0.5: the backward pass 1 meets it at 1 * 2 + (2 - 0.5) = 3.5,
                // where LocalTime also gives 0.5.
                const double at = pass * length + (backwards ? length - e.time : e.time);
                if (inRange(at)) due.push_back({at, &e.function});
            }
        }
        // Events are stored in rising time, so a backward pass collects them in reverse; ties keep
        // pass and list order.
        std::stable_sort(due.begin(), due.end(), [](const Occurrence& a, const Occurrence& b) { return a.at < b.at; });
    }
    if (due.empty()) return;

    const uint64_t play = playCount_;
    // Collected up front, because a handler may change the component list; a reference that has
    // gone empty is skipped.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : gameObject().components())
        if (dynamic_cast<IAnimationEventHandler*>(c.get())) handlers.push_back(Ref<Component>(c.get()));
    for (const Occurrence& o : due)
        for (const Ref<Component>& ref : handlers) {
            if (play != playCount_ || !IsAlive()) return;
            if (Component* c = ref.Get()) dynamic_cast<IAnimationEventHandler*>(c)->OnAnimationEvent(*o.function);
        }
}

}  // namespace engine

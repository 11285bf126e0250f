#pragma once
#include <chrono>

namespace engine {

// Holds a window's loop to a frame rate when nothing else does (no vsync, or a rate chosen on the
// command line). Deadlines follow each other at the interval, so sleep overshoot does not add up;
// a loop that falls more than a frame behind starts afresh instead of racing to catch up. Under a
// vsync that takes effect the swap has already waited, so the deadline has passed and nothing
// sleeps.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // interval <= 0: no pacing.
    void SetInterval(Clock::duration interval) { interval_ = interval; }
    Clock::duration interval() const { return interval_; }

    // The time the frame that began at frameStart should end at; the caller sleeps until then.
    Clock::time_point NextDeadline(Clock::time_point frameStart) {
        if (interval_ <= Clock::duration::zero()) return frameStart;
        if (!started_ || frameStart - deadline_ > interval_) deadline_ = frameStart;
        started_ = true;
        deadline_ += interval_;
        return deadline_;
    }

    // Sleeps until the deadline of the frame that began at frameStart.
    void Wait(Clock::time_point frameStart);

private:
    Clock::duration interval_{};
    Clock::time_point deadline_{};
    bool started_ = false;
};

}  // namespace engine

#include <gtest/gtest.h>

#include "engine/platform/FramePacer.h"

using engine::FramePacer;
using namespace std::chrono_literals;

namespace {

// Deadlines are worked out from given times, so these cases run no clock.
TEST(FramePacer, DeadlinesFollowTheIntervalWithoutDriftAndRestartWhenFarBehind) {
    const FramePacer::Clock::time_point t0{};
    struct Case {
        const char* name;
        std::vector<std::chrono::microseconds> starts;  // when each frame began, from t0
        std::vector<std::chrono::microseconds> deadlines;
    };
    const Case cases[] = {
        // Each frame begins a little after the last deadline (sleep overshoot): it does not add up.
        {"overshoot", {0us, 10'080us, 20'050us, 30'090us}, {10'000us, 20'000us, 30'000us, 40'000us}},
        // A slow frame within one interval is caught up by the next, shorter wait.
        {"one slow frame", {0us, 10'000us, 27'000us}, {10'000us, 20'000us, 30'000us}},
        // More than a frame behind: start afresh instead of racing through frames to catch up.
        {"stall", {0us, 10'000us, 45'000us, 55'000us}, {10'000us, 20'000us, 55'000us, 65'000us}},
        // Under a vsync that waits, frames begin at their deadline or after it; nothing sleeps long.
        {"vsync", {0us, 10'000us, 20'000us}, {10'000us, 20'000us, 30'000us}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FramePacer pacer;
        pacer.SetInterval(10ms);
        for (size_t i = 0; i < c.starts.size(); ++i)
            EXPECT_EQ(pacer.NextDeadline(t0 + c.starts[i]) - t0, c.deadlines[i]) << "frame " << i;
    }
}

TEST(FramePacer, NoIntervalMeansNoWait) {
    FramePacer pacer;
    const auto now = FramePacer::Clock::now();
    EXPECT_EQ(pacer.NextDeadline(now), now);
}

}  // namespace

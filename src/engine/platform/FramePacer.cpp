/*
 * Sleeps the calling thread until the pacer's next deadline, or returns at once if that has
 * passed.
 */
#include "engine/platform/FramePacer.h"

#include <thread>

namespace engine {

void FramePacer::Wait(Clock::time_point frameStart) {
    const Clock::time_point deadline = NextDeadline(frameStart);
    if (deadline > Clock::now()) std::this_thread::sleep_until(deadline);
}

}  // namespace engine

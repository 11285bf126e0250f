#pragma once
#include <cstdint>

namespace engine {

// The frame clock. The app feeds real time; tests feed a fixed step.
struct Time {
    static constexpr float fixedDeltaTime = 0.02f;
    static inline float deltaTime = 0.0f;           // scaled seconds of this frame
    static inline float unscaledDeltaTime = 0.0f;
    static inline double time = 0.0;                // scaled seconds since start
    static inline double unscaledTime = 0.0;        // real seconds since start
    static inline float timeScale = 1.0f;
    static inline int64_t frameCount = 0;
    static inline float maximumDeltaTime = 0.1f;    // a stall never advances the world more than this
};

}  // namespace engine

#pragma once
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace testing_support {

// A headless world with a fixed clock: build a scene, step frames, read the log.
class Harness {
public:
    explicit Harness(float frameTime = 1.0f / 60.0f) : frameTime_(frameTime) { engine::Engine::Instance().Reset(); }
    ~Harness() { engine::Engine::Instance().Reset(); }

    void Frame() { engine::Engine::Instance().Step(frameTime_); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Steps whole frames until at least `seconds` of game time have passed.
    void Advance(double seconds) {
        const double until = engine::Time::time + seconds - 1e-9;
        while (engine::Time::time < until) Frame();
    }
    // Loads a registered scene and runs the frame that activates it.
    void LoadScene(int buildIndex) {
        engine::SceneManager::LoadScene(buildIndex);
        Frame();
    }
    float frameTime() const { return frameTime_; }
    const engine::LogCapture& log() const { return log_; }
    engine::LogCapture& log() { return log_; }

private:
    float frameTime_;
    engine::LogCapture log_;
};

}  // namespace testing_support

#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/platform/FramePacer.h"
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PlatformOptions {
    int width = 540;   // window size in points, portrait
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
    // Frames a second of a window's loop: 0 keeps to the display's refresh (vsync where it takes
    // effect, otherwise a timer at the display's rate); N > 0 paces by a timer alone.
    int fps = 0;
    bool audio = true;  // open the sound device with the window (a headless run stays silent)
    bool preferGles = false;  // ask for OpenGL ES 3.0 first (what phones have)
    // No window and no GPU: the null renderer and a fixed frame time, as fast as possible.
    bool headless = false;
    float headlessFrameTime = 1.0f / 60.0f;  // also the step of screenshot runs
    int maxFrames = 0;               // stop after this many frames (0: run until closed)
    std::string screenshotPath;      // capture frame screenshotFrame into this PNG, then stop
    int screenshotFrame = 1;
    std::string title = "Quobble";
};

// The window, the GL context, the event pump and the frame loop. The game keeps a 9:16 screen
// inside any window shape: the picture is letterboxed, and Screen::width/height are the size of
// the 9:16 area in pixels (high-DPI drawable pixels).
class Platform {
public:
    static Platform& Instance();

    // Opens the window and the renderer (or the null renderer when headless). On failure prints
    // one clear line to stderr and answers false.
    bool Init(const PlatformOptions& options);
    // Runs frames (poll events, Engine::Step with the real frame time capped by the engine, swap)
    // until the window closes, RequestQuit(), maxFrames or the screenshot frame, paced to the
    // display (see PlatformOptions::fps); a hidden or minimised window draws nothing and steps
    // slowly. Headless runs and screenshot runs step headlessFrameTime instead, as fast as they
    // can, so they are repeatable. Then destroys
    // the world (Engine::Reset). Answers the exit code: 0, or 1 when the screenshot could not be
    // written.
    int Run();
    // Runs one frame of dt seconds (tests drive a real window this way).
    void Frame(float dt);
    void Shutdown();
    void RequestQuit() { quit_ = true; }

    bool initialized() const { return initialized_; }
    bool headless() const { return options_.headless; }

    // SDL mouse coordinates (window points from the top-left) to screen coordinates (pixels of the
    // 9:16 area from its bottom-left). Touch events give normalised window coordinates.
    glm::vec2 WindowToScreen(glm::vec2 windowPoint) const;
    glm::vec2 NormalizedWindowToScreen(glm::vec2 normalized) const;
    // The other way: screen coordinates to window points (CSS pixels of the page's canvas).
    glm::vec2 ScreenToWindow(glm::vec2 screenPoint) const;
    // The time each frame's own work took (events, the engine's step, the swap), in ms, since the
    // last call; kept for the browser, where the page's animation frames call the loop.
    std::vector<float> TakeFrameWorkTimes();

    struct Impl;
    ~Platform();

private:
    Platform();
    void UpdateScreenArea();
    bool WindowVisible() const;
    void SetUpPacing();
    bool PumpEvents();
    // One pass of the frame loop: events, a frame, the screenshot; false once the loop should end.
    bool LoopFrame();
    int EndLoop();
    struct LoopState {
        int frame = 0;
        uint64_t last = 0;
        int exitCode = 0;
    };
    LoopState loop_;
    bool hidden_ = false;
    std::vector<float> frameWorkMs_;
    PlatformOptions options_;
    std::unique_ptr<Impl> impl_;
    FramePacer pacer_;
    FramePacer::Clock::duration visibleInterval_{};
    bool initialized_ = false;
    bool quit_ = false;
};

// "540x960" -> 540, 960. False for anything else (zero, negative, missing parts).
bool ParseWindowSize(std::string_view text, int& width, int& height);

}  // namespace engine

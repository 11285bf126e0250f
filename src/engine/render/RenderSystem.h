#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/image/Image.h"

namespace engine {

class RenderBackend;

// What the last frame cost.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int vertices = 0;
    int renderers = 0;  // world renderers and UI graphics drawn
    int passes = 0;     // cameras and overlay canvases
    int64_t redrawnPixels = 0;  // of the game's area, by a backend that keeps its frame (0: not drawn)
};

// Draws the frame in the engine's Render phase: every camera (by depth) with the world's renderers
// and its camera-space canvases, then the overlay canvases on top. The frame is built on the CPU
// (collect, sort, batch by material and texture); the backend only uploads and draws, and the null
// backend draws nothing, so headless runs do all the work but the GPU's.
class RenderSystem : public EngineSystem {
public:
    // The system that Render() of the engine reaches; null until one is installed.
    static RenderSystem* Instance();

    // A system drawing with no GPU.
    static std::unique_ptr<RenderSystem> CreateNull();
    explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Adds itself to the engine (and becomes Instance()); the destructor removes it.
    void Install();

    void Render() override;
    // A window nobody sees (hidden, minimised) draws nothing; the world goes on.
    void SetDrawing(bool drawing) { drawing_ = drawing; }
    const RenderStats& lastFrameStats() const { return stats_; }
    // The last Render() drew (false: it matched the frame on screen, which stays; nothing to swap).
    bool drewLastFrame() const { return drewLastFrame_; }
    // The window lost what it showed (resized, exposed): the next frame is drawn whatever it holds.
    void Redraw() { redraw_ = true; }
    bool hasPixels() const;  // a GPU backend: frames can be read back

    // The last frame's pixels (rows top to bottom), or an empty image with no GPU.
    Image ReadLastFrame();
    // Writes the next rendered frame to a PNG at `superSize` times the screen resolution. With no
    // GPU it logs a warning and writes nothing. Answers false when the request is refused.
    bool CaptureScreenshot(const std::string& path, int superSize = 1);
    // The last requested capture was written.
    bool lastCaptureWritten() const { return lastCaptureOk_; }

    RenderBackend& backend() { return *backend_; }

private:
    struct Frame;
    std::unique_ptr<RenderBackend> backend_;
    std::unique_ptr<Frame> frame_;
    RenderStats stats_;
    std::string pendingCapture_;
    int pendingSuperSize_ = 1;
    bool lastCaptureOk_ = false;
    bool installed_ = false;
    bool drawing_ = true;
    bool drewLastFrame_ = false;
    bool backBufferHoldsFrame_ = false;
    bool redraw_ = true;
};

// Captures the screen into a PNG (the screenshot key, --screenshot): the frame now being drawn,
// or the next one when called outside rendering. Logs and answers false with no renderer.
bool CaptureScreenshot(const std::string& path, int superSize = 1);

}  // namespace engine

#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/image/Image.h"
#include "engine/render/DrawList.h"

namespace engine {

struct DrawBatch {
    const Material* material;
    const Texture* texture;
    uint32_t firstIndex;
    uint32_t indexCount;
};

// One camera, or the overlay canvases: a projection, a viewport and its batches in draw order.
struct RenderPass {
    glm::mat4 viewProjection{1.0f};
    glm::vec4 viewport{0};  // x, y, width, height in screen pixels
    bool clear = false;
    Color clearColor{0, 0, 0, 1};
    std::vector<DrawBatch> batches;
};

struct FrameData {
    const std::vector<Vertex>* vertices = nullptr;
    std::vector<uint32_t> indices;
    std::vector<RenderPass> passes;
    int screenWidth = 0;
    int screenHeight = 0;
    // Fills a window of another shape around the game's area: the background of the scene's
    // first camera, so that the bars read as more of its sky instead of black.
    Color barColor{0, 0, 0, 1};
};

// Where a built frame goes: the GPU, or nowhere (the null backend).
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void DrawFrame(const FrameData& frame) = 0;
    virtual bool hasPixels() const { return false; }
    // The frame just drawn, rows top to bottom; empty with no GPU.
    virtual Image ReadPixels() { return {}; }
    // Draws the frame again at superSize times the screen size off screen and reads it back.
    virtual Image DrawOffscreen(const FrameData& /*frame*/, int /*superSize*/) { return {}; }
};

class NullBackend : public RenderBackend {
public:
    // Draws nothing: pictures loaded from files let their pixels go as they would after an upload.
    void DrawFrame(const FrameData& frame) override;
};

}  // namespace engine

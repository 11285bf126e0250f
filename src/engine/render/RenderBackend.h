#pragma once
#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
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

// A part of the game's area in screen pixels from its bottom-left corner: [x0, x1) x [y0, y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    int64_t area() const { return empty() ? 0 : int64_t{x1 - x0} * (y1 - y0); }
    void Add(const PixelBox& other) {
        if (other.empty()) return;
        if (empty()) {
            *this = other;
            return;
        }
        x0 = std::min(x0, other.x0), y0 = std::min(y0, other.y0);
        x1 = std::max(x1, other.x1), y1 = std::max(y1, other.y1);
    }
    PixelBox Within(const PixelBox& other) const {
        return {std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1), std::min(y1, other.y1)};
    }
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
    // For a backend that keeps the frame it drew: the part of this one that differs from it
    // (nullopt: all of it, or the backend keeps nothing).
    std::optional<PixelBox> changed;
};

// Where a built frame goes: the GPU, or nowhere (the null backend).
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void DrawFrame(const FrameData& frame) = 0;
    virtual bool hasPixels() const { return false; }
    // Keeps the frame it drew, so that the next one may redraw only the part that changed.
    virtual bool keepsFrame() const { return false; }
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

#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

namespace engine {

// Draws frames with OpenGL 3.3 core or OpenGL ES 3.0 on the context current when it is created.
// The game's 9:16 area sits inside the drawable at an offset (letterbox bars are cleared in the frame's bar colour).
// With `keepFrame` it draws into a frame of its own that it then copies to the drawable, and a
// frame that changed in a part only is redrawn there: where the GPU is the CPU (a software
// renderer), drawing the pixels is most of a frame's cost.
class GlBackend : public RenderBackend {
public:
    // False (with a log line) when the context is too old or the built-in shader does not compile.
    static std::unique_ptr<GlBackend> Create(bool gles, bool keepFrame = false);
    ~GlBackend() override;

    // The drawable's size and where the game's area lies in it, in drawable pixels from the
    // bottom-left.
    void SetTarget(int drawableWidth, int drawableHeight, int areaX, int areaY);

    void DrawFrame(const FrameData& frame) override;
    bool hasPixels() const override { return true; }
    bool keepsFrame() const override { return keepFrame_; }
    Image ReadPixels() override;
    Image DrawOffscreen(const FrameData& frame, int superSize) override;

    struct Program;

private:
    GlBackend(bool gles, bool keepFrame);
    bool Init();
    // `areaClearedTo`: the colour the whole area was just cleared to, if it was.
    // `clip`: draws only inside it (nullptr: everywhere).
    void DrawPasses(const FrameData& frame, int offsetX, int offsetY, int scale, const Color* areaClearedTo,
                    const PixelBox* clip = nullptr);
    // The kept frame at this size, made (and its content lost) when there is none of it yet.
    bool KeptFrameOfSize(int width, int height, bool& made);
    // The material's shader, else the standard one (its coverage-only form for a one-channel texture).
    Program* ProgramFor(const Material& material, const Texture& texture);
    // The texture's GL name, uploaded if its pixels changed, and bound to GL_TEXTURE_2D.
    unsigned TextureFor(const Texture& texture);
    std::shared_ptr<Program> Compile(const std::string& name, const std::string& vertex, const std::string& fragment);

    bool gles_;
    bool keepFrame_;
    struct KeptFrame {
        unsigned framebuffer = 0, colour = 0;
        int width = 0, height = 0;
    } kept_;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::shared_ptr<Program> standard_;
    std::shared_ptr<Program> standardCoverage_;
    std::shared_ptr<bool> alive_;
    uint64_t serial_ = 0;  // which backend this is, of all made
    int drawableWidth_ = 0, drawableHeight_ = 0, areaX_ = 0, areaY_ = 0;
    int lastWidth_ = 0, lastHeight_ = 0;
};

}  // namespace engine

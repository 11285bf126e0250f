#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/image/Image.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Clamp, Repeat };

// A picture the renderer can draw. The GL backend uploads the pixels on first use and again after
// every change. A picture loaded from a file lets its pixels go once a renderer has drawn it (the
// GPU has its copy; the null renderer needs none) and reads the file again if they are needed.
class Texture {
public:
    explicit Texture(Image image, std::string name = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // A PNG under the assets folder ("boards/sea.png") or an absolute path. Textures are cached by
    // path; a file that cannot be read logs an error and answers nullptr.
    static std::shared_ptr<Texture> Load(const std::string& path);
    // Starts decoding the picture on the background thread, for a Load of the same path soon: that
    // Load takes the decoded pixels, waiting for the rest of the decoding if need be. Nothing
    // happens for a texture that is loaded already.
    static void Prefetch(const std::string& path);
    static std::shared_ptr<Texture> FromImage(Image image, std::string name = {});
    // A 1x1 opaque white texture: what untextured sprites and UI images draw with.
    static const std::shared_ptr<Texture>& White();

    const std::string& name() const { return name_; }
    uint32_t id() const { return id_; }  // creation number: a stable order for batching
    int width() const { return width_; }
    int height() const { return height_; }
    // The pixels; empty after ReleasePixels until RestorePixels.
    const Image& image() const { return image_; }

    // A texture loaded from a file drops its pixels (a renderer has them); others keep theirs.
    void ReleasePixels();
    // Reads the file again after ReleasePixels; false (logged) when it cannot.
    bool RestorePixels();
    bool pixelsReleased() const { return released_; }

    // Replaces the pixels (same or new size); the GPU copy follows at the next draw.
    void SetImage(Image image);
    // Writes a block of pixels at (x, y), rows top to bottom as in Image. Only the changed rows
    // are uploaded again (the glyph atlas grows a glyph at a time).
    void SetPixels(int x, int y, const Image& block);
    // Rows [first, last) changed since the backend last uploaded; first >= last: none, or all of
    // them after SetImage.
    int dirtyFirstRow() const { return dirtyFirst_; }
    int dirtyLastRow() const { return dirtyLast_; }
    void MarkUploaded() { dirtyFirst_ = image_.height; dirtyLast_ = 0; gpuRevision = revision_; }

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;
    bool mipmaps = true;

    // Backend bookkeeping: the GPU copy and the pixel revision it holds.
    uint64_t revision() const { return revision_; }
    std::shared_ptr<void> gpuHandle;
    uint64_t gpuRevision = 0;

private:
    Image image_;
    std::string name_;
    std::string file_;  // the file it was loaded from, while the pixels are the file's
    int width_ = 0, height_ = 0;
    bool released_ = false;
    uint64_t revision_ = 1;
    uint32_t id_;
    int dirtyFirst_ = 0;
    int dirtyLast_ = 0;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine

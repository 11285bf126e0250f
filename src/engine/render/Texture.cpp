/*
 * Keeps pictures in memory for the renderer and shares a file's texture while somebody holds it.
 * Prefetch starts a decode that the next Load of the same path collects; without one, Load decodes
 * on the spot. ReleasePixels and RestorePixels drop and re-read pixels as long as file_ names
 * their source, while SetImage and SetPixels change them, clear that name and raise revision_. The
 * maps and the id counter have no lock, so Prefetch, Load and texture creation belong on one
 * thread.
 */
#include "engine/render/Texture.h"

#include "engine/core/MemoryReport.h"

#include <algorithm>
#include <future>
#include <map>

#include "engine/core/Background.h"
#include "engine/core/Log.h"
#include "engine/render/AssetPath.h"

namespace engine {
namespace {
uint32_t nextTextureId = 1;
}

// width_ and height_ read image_, not the moved-from parameter, which works because image_ is
// declared before them. The bytes counted here are taken off again by the destructor, or earlier
// by ReleasePixels, which leaves the destructor 0 to subtract.
Texture::Texture(Image image, std::string name)
    : image_(std::move(image)), name_(std::move(name)), width_(image_.width), height_(image_.height), id_(nextTextureId++) {
    MemoryReport::Add("texture pixels", static_cast<int64_t>(image_.pixels.size()));
}

Texture::~Texture() { MemoryReport::Add("texture pixels", -static_cast<int64_t>(image_.pixels.size())); }

std::shared_ptr<Texture> Texture::FromImage(Image image, std::string name) {
    return std::make_shared<Texture>(std::move(image), std::move(name));
}

namespace {

// The future hands its value out only as const: the picture sits behind a pointer so that Load
// can move it out instead of copying it (two board pictures in memory at once).
struct Decoded {
    std::shared_ptr<Image> image;
    std::string error;
};

// Textures by full path, while anybody holds them.
std::map<std::string, std::weak_ptr<Texture>>& Cache() {
    static std::map<std::string, std::weak_ptr<Texture>> cache;
    return cache;
}

// Pictures being decoded on the background thread, by full path.
std::map<std::string, std::shared_future<Decoded>>& Decoding() {
    static std::map<std::string, std::shared_future<Decoded>> decoding;
    return decoding;
}

}  // namespace

void Texture::Prefetch(const std::string& path) {
    const std::string full = AssetPath(path);
    if (auto it = Cache().find(full); it != Cache().end() && !it->second.expired()) return;
    if (Decoding().contains(full)) return;
    // Only the decoding runs in the background. The lambda copies the path because it may outlive
    // this call. The entry waits in Decoding until Load takes it.
    Decoding().emplace(full, Background::Run<Decoded>([full] {
                           Decoded decoded;
                           decoded.image = std::make_shared<Image>(LoadImageFile(full, &decoded.error));
                           return decoded;
                       }));
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    const std::string full = AssetPath(path);
    if (auto it = Cache().find(full); it != Cache().end())
        if (auto alive = it->second.lock()) return alive;
    std::string error;
    Image image;
    if (auto it = Decoding().find(full); it != Decoding().end()) {
        // The reference points into the future's shared state, so picture and error are taken out
        // before erase can destroy it.
        const Decoded& decoded = it->second.get();  // the rest of the decoding, if it is not done
        image = std::move(*decoded.image);
        error = decoded.error;
        Decoding().erase(it);
    } else {
        image = LoadImageFile(full, &error);
    }
    if (image.empty()) {
        LogError("Texture: cannot read " + full + ": " + error);
        return nullptr;
    }
    auto texture = FromImage(std::move(image), path);
    texture->file_ = full;
    Cache()[full] = texture;
    return texture;
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = [] {
        Image image;
        image.width = image.height = 1;
        image.pixels = {255, 255, 255, 255};
        auto t = FromImage(std::move(image), "White");
        t->mipmaps = false;
        return t;
    }();
    return white;
}

void Texture::ReleasePixels() {
    if (file_.empty() || released_) return;
    MemoryReport::Add("texture pixels", -static_cast<int64_t>(image_.pixels.size()));
    std::vector<uint8_t>().swap(image_.pixels);  // `= {}` would keep the memory
    released_ = true;
}

bool Texture::RestorePixels() {
    if (!released_) return true;
    std::string error;
    Image image = LoadImageFile(file_, &error);
    // A picture of another size is refused, so width_ and height_ stay true. On success revision_
    // is left alone, and a GPU copy that was current still counts as current.
    if (image.width != width_ || image.height != height_) {
        LogError("Texture: cannot read " + file_ + " again: " + (error.empty() ? "its size changed" : error));
        return false;
    }
    MemoryReport::Add("texture pixels", static_cast<int64_t>(image.pixels.size()));
    image_ = std::move(image);
    released_ = false;
    return true;
}

void Texture::SetImage(Image image) {
    MemoryReport::Add("texture pixels", static_cast<int64_t>(image.pixels.size()) - static_cast<int64_t>(image_.pixels.size()));
    image_ = std::move(image);
    width_ = image_.width;
    height_ = image_.height;
    file_.clear();  // the pixels are no longer the file's
    released_ = false;
    dirtyFirst_ = 0;
    dirtyLast_ = image_.height;
    ++revision_;
}

void Texture::SetPixels(int x, int y, const Image& block) {
    if (!RestorePixels()) return;
    // Cleared only after RestorePixels, which reads the file by this name. Without a name
    // ReleasePixels does nothing, so the written block cannot be lost to a re-read.
    file_.clear();
    if (x < 0 || y < 0 || x + block.width > image_.width || y + block.height > image_.height) {
        LogError("Texture::SetPixels: block outside " + name_);
        return;
    }
    if (block.channels != image_.channels) {
        LogError("Texture::SetPixels: block of another pixel format than " + name_);
        return;
    }
    for (int row = 0; row < block.height; ++row) std::copy_n(block.At(0, row), block.rowBytes(), image_.At(x, y + row));
    // The range spans the changes since the last upload: after MarkUploaded, writing rows [10, 20)
    // and then [40, 50) gives [10, 50), untouched rows between them included.
    dirtyFirst_ = std::min(dirtyFirst_, y);
    dirtyLast_ = std::max(dirtyLast_, y + block.height);
    ++revision_;
}

}  // namespace engine

#include "engine/render/Texture.h"

#include "engine/core/MemoryReport.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/render/AssetPath.h"

namespace engine {
namespace {
uint32_t nextTextureId = 1;
}

Texture::Texture(Image image, std::string name) : image_(std::move(image)), name_(std::move(name)), id_(nextTextureId++) {
    MemoryReport::Add("texture pixels", static_cast<int64_t>(image_.pixels.size()));
}

Texture::~Texture() { MemoryReport::Add("texture pixels", -static_cast<int64_t>(image_.pixels.size())); }

std::shared_ptr<Texture> Texture::FromImage(Image image, std::string name) {
    return std::make_shared<Texture>(std::move(image), std::move(name));
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    static std::map<std::string, std::weak_ptr<Texture>> cache;
    const std::string full = AssetPath(path);
    if (auto it = cache.find(full); it != cache.end())
        if (auto alive = it->second.lock()) return alive;
    std::string error;
    Image image = LoadImageFile(full, &error);
    if (image.empty()) {
        LogError("Texture: cannot read " + full + ": " + error);
        return nullptr;
    }
    auto texture = FromImage(std::move(image), path);
    cache[full] = texture;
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

void Texture::SetImage(Image image) {
    MemoryReport::Add("texture pixels", static_cast<int64_t>(image.pixels.size()) - static_cast<int64_t>(image_.pixels.size()));
    image_ = std::move(image);
    dirtyFirst_ = 0;
    dirtyLast_ = image_.height;
    ++revision_;
}

void Texture::SetPixels(int x, int y, const Image& block) {
    if (x < 0 || y < 0 || x + block.width > image_.width || y + block.height > image_.height) {
        LogError("Texture::SetPixels: block outside " + name_);
        return;
    }
    for (int row = 0; row < block.height; ++row)
        std::copy_n(block.At(0, row), static_cast<size_t>(block.width) * 4, image_.At(x, y + row));
    dirtyFirst_ = std::min(dirtyFirst_, y);
    dirtyLast_ = std::max(dirtyLast_, y + block.height);
    ++revision_;
}

}  // namespace engine

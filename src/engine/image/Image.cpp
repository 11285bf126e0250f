#include "engine/image/Image.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace engine {
namespace {
std::string Reason(const char* what) {
    const char* stb = stbi_failure_reason();
    return stb ? std::string(what) + " (" + stb + ")" : std::string(what);
}

// The size from the header alone, so a picture too large is refused before anything is allocated.
// PNG's first chunk is IHDR, its width and height big-endian right after the signature.
bool CheckHeader(const uint8_t* bytes, size_t size, bool readable, std::string* error) {
    static const uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    if (size >= 24 && std::memcmp(bytes, kSignature, sizeof kSignature) == 0) {
        const auto big = [bytes](size_t at) {
            return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
        };
        const uint32_t w = big(16), h = big(20);
        if (w > MaxImageSide || h > MaxImageSide) {
            if (error) *error = std::to_string(w) + " x " + std::to_string(h) + " pixels, larger than " +
                                std::to_string(MaxImageSide) + " x " + std::to_string(MaxImageSide);
            return false;
        }
    }
    if (!readable) {
        if (error) *error = Reason("not a readable PNG picture");
        return false;
    }
    return true;
}

Image FromStb(unsigned char* data, int w, int h, std::string* error) {
    Image image;
    if (!data) {
        if (error) *error = Reason("damaged PNG picture");
        return image;
    }
    image.width = w;
    image.height = h;
    image.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return image;
}
}  // namespace

bool ReadImageHeader(const std::string& path, int* width, int* height, std::string* error) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        if (error) *error = std::string("cannot open: ") + std::strerror(errno);
        return false;
    }
    uint8_t header[24] = {};
    const size_t got = std::fread(header, 1, sizeof header, file.get());
    std::rewind(file.get());
    int w = 0, h = 0, n = 0;
    const bool readable = stbi_info_from_file(file.get(), &w, &h, &n) != 0;
    if (!CheckHeader(header, got, readable, error)) return false;
    if (width) *width = w;
    if (height) *height = h;
    return true;
}

Image LoadImageFile(const std::string& path, std::string* error) {
    if (!ReadImageHeader(path, nullptr, nullptr, error)) return {};
    int w = 0, h = 0, n = 0;
    // Load first: the size is known only afterwards (argument order is unspecified).
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    return FromStb(data, w, h, error);
}

Image LoadImageMemory(const uint8_t* data, size_t size, std::string* error) {
    int w = 0, h = 0, n = 0;
    const bool readable = stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &n) != 0;
    if (!CheckHeader(data, size, readable, error)) return {};
    unsigned char* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    return FromStb(pixels, w, h, error);
}

bool WritePng(const std::string& path, const Image& image) {
    if (image.empty()) return false;
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) != 0;
}

std::vector<uint8_t> EncodePng(const Image& image) {
    std::vector<uint8_t> out;
    if (image.empty()) return out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(context);
            const auto* p = static_cast<const uint8_t*>(data);
            bytes->insert(bytes->end(), p, p + size);
        },
        &out, image.width, image.height, 4, image.pixels.data(), image.width * 4);
    return out;
}

}  // namespace engine

#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A picture in memory, rows top to bottom: RGBA8, opaque RGB8 (as an RGB PNG is read), or one
// byte of coverage a pixel (the glyph atlas), which draws as white at that alpha.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * channels
    int channels = 4;             // 4: RGBA; 3: RGB, opaque; 1: coverage only

    bool empty() const { return width <= 0 || height <= 0; }
    size_t rowBytes() const { return static_cast<size_t>(width) * channels; }
    uint8_t* At(int x, int y) { return &pixels[static_cast<size_t>(y) * rowBytes() + static_cast<size_t>(x) * channels]; }
    const uint8_t* At(int x, int y) const {
        return &pixels[static_cast<size_t>(y) * rowBytes() + static_cast<size_t>(x) * channels];
    }
};

// Pictures larger than this on a side are refused from their header, before any pixel is decoded.
constexpr int MaxImageSide = 4096;

// Reads only a PNG's header: its size, or false with the reason for a file that is no PNG or is
// larger than MaxImageSide.
bool ReadImageHeader(const std::string& path, int* width, int* height, std::string* error = nullptr);
// Loads a PNG, as RGBA, or as RGB when the file is RGB with no transparent colour. Answers an empty
// image and fills error on failure (the header's reasons included).
Image LoadImageFile(const std::string& path, std::string* error = nullptr);
Image LoadImageMemory(const uint8_t* data, size_t size, std::string* error = nullptr);
// Coverage-only images are written as grey.
bool WritePng(const std::string& path, const Image& image);
std::vector<uint8_t> EncodePng(const Image& image);

}  // namespace engine

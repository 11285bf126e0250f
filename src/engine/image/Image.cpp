#include "engine/image/Image.h"
#include "engine/image/PngDecode.h"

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

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <new>
#include <utility>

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

uint32_t Big32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

constexpr uint32_t ChunkType(const char (&name)[5]) {
    return (uint32_t(uint8_t(name[0])) << 24) | (uint32_t(uint8_t(name[1])) << 16) | (uint32_t(uint8_t(name[2])) << 8) |
           uint32_t(uint8_t(name[3]));
}

int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Un-filters the inflated rows where they lie. Row r's filter byte is at r * (stride + 1) and its
// bytes follow it; its pixels go to r * stride. Every byte is read before anything is written over
// it (the output starts r + 1 bytes behind the input), and the row above is already final when
// this row needs it. N is the bytes of a pixel. False for a filter byte outside 0-4.
template <size_t N>
bool Unfilter(uint8_t* rows, size_t stride, size_t height) {
    for (size_t r = 0; r < height; ++r) {
        const uint8_t* in = rows + r * (stride + 1);
        const uint8_t filter = *in++;
        uint8_t* out = rows + r * stride;
        const uint8_t* up = r > 0 ? out - stride : nullptr;
        if (filter > 4) return false;
        // The first row has a row of zeros above it: Up is None there, and Paeth is Sub.
        const uint8_t kind = up ? filter : filter == 2 ? 0 : filter == 4 ? 1 : filter;
        switch (kind) {
            case 0:
                std::memmove(out, in, stride);
                break;
            case 1:
                for (size_t i = 0; i < N && i < stride; ++i) out[i] = in[i];
                for (size_t i = N; i < stride; ++i) out[i] = uint8_t(in[i] + out[i - N]);
                break;
            case 2:
                for (size_t i = 0; i < stride; ++i) out[i] = uint8_t(in[i] + up[i]);
                break;
            case 3:
                if (up) {
                    for (size_t i = 0; i < N && i < stride; ++i) out[i] = uint8_t(in[i] + (up[i] >> 1));
                    for (size_t i = N; i < stride; ++i) out[i] = uint8_t(in[i] + ((out[i - N] + up[i]) >> 1));
                } else {
                    for (size_t i = 0; i < N && i < stride; ++i) out[i] = in[i];
                    for (size_t i = N; i < stride; ++i) out[i] = uint8_t(in[i] + (out[i - N] >> 1));
                }
                break;
            default:
                for (size_t i = 0; i < N && i < stride; ++i) out[i] = uint8_t(in[i] + up[i]);
                for (size_t i = N; i < stride; ++i) out[i] = uint8_t(in[i] + Paeth(out[i - N], up[i], up[i - N]));
                break;
        }
    }
    return true;
}

// Widens `count` packed pixels of N bytes to RGBA in the same buffer, from the last pixel back so
// that none is overwritten before it is read.
template <size_t N, typename ToRgba>
void Widen(uint8_t* pixels, size_t count, ToRgba toRgba) {
    for (size_t i = count; i-- > 0;) {
        uint8_t source[N];
        std::memcpy(source, pixels + i * N, N);
        toRgba(source, pixels + i * 4);
    }
}

struct PngHeader {
    uint32_t width = 0, height = 0;
    uint8_t depth = 0, colour = 0, interlace = 0;
};

// Samples of a pixel by colour type: its bytes at 8 bits a sample.
size_t SamplesPerPixel(uint8_t colour) {
    switch (colour) {
        case 0: return 1;  // grey
        case 2: return 3;  // RGB
        case 3: return 1;  // palette index
        case 4: return 2;  // grey and alpha
        default: return 4;  // RGBA
    }
}
}  // namespace

namespace png {

std::optional<Image> DecodeCommonPng(const uint8_t* data, size_t size, std::string* error) {
    const auto refuse = [error](const std::string& why) -> std::optional<Image> {
        if (error) *error = "damaged PNG picture (" + why + ")";
        return Image{};
    };
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0) return refuse("no PNG signature");

    PngHeader header;
    bool seenHeader = false, ended = false;
    bool general = false;  // a kind of PNG left to the general decoder once its chunks are checked
    // Palette entries past the PLTE chunk's end stay opaque black.
    uint8_t palette[256 * 4];
    for (size_t i = 0; i < 256; ++i) {
        std::memset(palette + i * 4, 0, 3);
        palette[i * 4 + 3] = 255;
    }
    size_t paletteEntries = 0;
    bool keyed = false;  // a tRNS colour that is transparent, in a grey or RGB picture
    uint8_t key[3] = {};
    std::vector<std::pair<const uint8_t*, size_t>> pixelChunks;
    size_t compressed = 0;

    // Chunk: length (4, big-endian), type (4), body (length), checksum (4).
    size_t at = sizeof kSignature;
    while (!ended) {
        if (at == size) return refuse("the file ends before its IEND chunk");
        if (size - at < 12) return refuse("a chunk cut short");
        const uint32_t length = Big32(data + at), type = Big32(data + at + 4);
        if (length > size - at - 12) return refuse("a chunk longer than the rest of the file");
        const uint8_t* body = data + at + 8;
        at += 12 + size_t{length};

        if (!seenHeader && type != ChunkType("IHDR")) {
            // Pictures optimised for one maker's phones start with CgBI and hold raw deflate rows.
            if (type != ChunkType("CgBI")) return refuse("the first chunk is not IHDR");
            general = true;
            continue;
        }
        switch (type) {
            case ChunkType("IHDR"): {
                if (seenHeader) return refuse("two IHDR chunks");
                seenHeader = true;
                if (length != 13) return refuse("an IHDR chunk of the wrong length");
                header.width = Big32(body);
                header.height = Big32(body + 4);
                header.depth = body[8];
                header.colour = body[9];
                header.interlace = body[12];
                if (header.width == 0 || header.height == 0) return refuse("no pixels");
                if (header.width > uint32_t{MaxImageSide} || header.height > uint32_t{MaxImageSide}) {
                    if (error) *error = std::to_string(header.width) + " x " + std::to_string(header.height) +
                                        " pixels, larger than " + std::to_string(MaxImageSide) + " x " +
                                        std::to_string(MaxImageSide);
                    return Image{};
                }
                if (header.depth != 1 && header.depth != 2 && header.depth != 4 && header.depth != 8 && header.depth != 16)
                    return refuse("an unknown bit depth");
                if (header.colour > 6 || header.colour == 1 || header.colour == 5 || (header.colour == 3 && header.depth == 16))
                    return refuse("an unknown colour type");
                if (body[10] != 0 || body[11] != 0) return refuse("an unknown compression or filter method");
                if (header.interlace > 1) return refuse("an unknown interlace method");
                if (header.depth != 8 || header.interlace != 0) general = true;
                break;
            }
            case ChunkType("PLTE"):
                if (length > 256 * 3 || length % 3 != 0) return refuse("a palette of the wrong length");
                paletteEntries = length / 3;
                for (size_t i = 0; i < paletteEntries; ++i) {
                    std::memcpy(palette + i * 4, body + i * 3, 3);
                    palette[i * 4 + 3] = 255;
                }
                break;
            case ChunkType("tRNS"):
                if (!pixelChunks.empty()) return refuse("transparency after the pixels");
                if (header.colour == 3) {
                    if (paletteEntries == 0) return refuse("transparency before the palette");
                    if (length > paletteEntries) return refuse("more transparency entries than palette entries");
                    for (size_t i = 0; i < length; ++i) palette[i * 4 + 3] = body[i];
                } else {
                    if (header.colour & 4) return refuse("transparency in a picture with alpha");
                    const size_t samples = SamplesPerPixel(header.colour);
                    if (length != samples * 2) return refuse("transparency of the wrong length");
                    // 16-bit samples; an 8-bit picture's value is in the low byte.
                    for (size_t k = 0; k < samples; ++k) key[k] = body[k * 2 + 1];
                    keyed = true;
                }
                break;
            case ChunkType("IDAT"):
                if (header.colour == 3 && paletteEntries == 0) return refuse("pixels before the palette");
                pixelChunks.emplace_back(body, length);
                compressed += length;
                break;
            case ChunkType("IEND"):
                ended = true;
                break;
            default:
                // A chunk whose first letter is upper case is one the picture cannot be read without.
                if ((type & (1u << 29)) == 0) return refuse("an unknown critical chunk");
                break;
        }
    }
    if (pixelChunks.empty()) return refuse("no IDAT chunk");
    // Deflate makes at most 258 bytes of 2 bits (a 1-bit length code and a 1-bit distance code), so
    // a few bytes claiming a large picture are refused before a buffer of its size is allocated.
    const uint64_t sampleBits = uint64_t{header.width} * header.height * SamplesPerPixel(header.colour) * header.depth;
    if (uint64_t{compressed} * 1032 + 1024 < sampleBits / 8) return refuse("too little pixel data for its size");
    // The general decoder sizes its buffers from the chunks' lengths: it gets only files whose
    // chunks are all there.
    if (general) return std::nullopt;

    // The compressed rows in one piece: most pictures have them in one chunk, read where it lies.
    std::vector<uint8_t> joined;
    const uint8_t* deflated = pixelChunks[0].first;
    if (pixelChunks.size() > 1) {
        joined.reserve(compressed);
        for (const auto& [bytes, length] : pixelChunks) joined.insert(joined.end(), bytes, bytes + length);
        deflated = joined.data();
    }

    const size_t n = SamplesPerPixel(header.colour);
    const size_t width = header.width, height = header.height;
    const size_t stride = width * n, filtered = height * (stride + 1), rgba = width * height * 4;
    if (compressed > size_t(std::numeric_limits<int>::max())) return refuse("too much pixel data");
    // Opaque RGB stays three bytes a pixel (the board pictures: a quarter less than RGBA).
    const bool rgb = header.colour == 2 && !keyed;
    Image image;
    try {
        image.pixels.resize(rgb ? filtered : std::max(filtered, rgba));
    } catch (const std::bad_alloc&) {
        return refuse("not enough memory for its pixels");
    }
    // The buffer is exactly the filtered rows' size: more data than that is refused too.
    const int inflated = stbi_zlib_decode_buffer(reinterpret_cast<char*>(image.pixels.data()), static_cast<int>(filtered),
                                                 reinterpret_cast<const char*>(deflated), static_cast<int>(compressed));
    if (inflated < 0) {
        const char* why = stbi_failure_reason();
        return refuse(std::string("pixel data that does not inflate to the picture's size: ") + (why ? why : "damaged"));
    }
    if (size_t(inflated) != filtered) return refuse("fewer pixel rows than its header says");
    joined = {};

    uint8_t* pixels = image.pixels.data();
    const bool unfiltered = n == 1   ? Unfilter<1>(pixels, stride, height)
                            : n == 2 ? Unfilter<2>(pixels, stride, height)
                            : n == 3 ? Unfilter<3>(pixels, stride, height)
                                     : Unfilter<4>(pixels, stride, height);
    if (!unfiltered) return refuse("a row with an unknown filter");

    const size_t count = width * height;
    switch (header.colour) {
        case 0:
            Widen<1>(pixels, count, [&](const uint8_t* g, uint8_t* out) {
                out[0] = out[1] = out[2] = g[0];
                out[3] = keyed && g[0] == key[0] ? 0 : 255;
            });
            break;
        case 2:
            if (rgb) break;
            Widen<3>(pixels, count, [&](const uint8_t* c, uint8_t* out) {
                out[0] = c[0], out[1] = c[1], out[2] = c[2];
                out[3] = keyed && c[0] == key[0] && c[1] == key[1] && c[2] == key[2] ? 0 : 255;
            });
            break;
        case 3:
            Widen<1>(pixels, count, [&](const uint8_t* i, uint8_t* out) { std::memcpy(out, palette + size_t{i[0]} * 4, 4); });
            break;
        case 4:
            Widen<2>(pixels, count, [](const uint8_t* ga, uint8_t* out) {
                out[0] = out[1] = out[2] = ga[0];
                out[3] = ga[1];
            });
            break;
        default:
            break;
    }
    image.channels = rgb ? 3 : 4;
    image.pixels.resize(width * height * image.channels);  // smaller or the same: the buffer stays where it is
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    return image;
}

Image DecodeAnyPng(const uint8_t* data, size_t size, std::string* error) {
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    return FromStb(pixels, w, h, error);
}

}  // namespace png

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
    // The whole file, a few hundred kilobytes, is decoded from memory.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        if (error) *error = std::string("cannot open: ") + std::strerror(errno);
        return {};
    }
    std::vector<uint8_t> bytes;
    std::error_code sizeError;
    const auto expected = std::filesystem::file_size(path, sizeError);
    if (!sizeError) bytes.reserve(static_cast<size_t>(expected));
    uint8_t block[65536];
    while (const size_t got = std::fread(block, 1, sizeof block, file.get())) bytes.insert(bytes.end(), block, block + got);
    if (std::ferror(file.get())) {
        if (error) *error = std::string("cannot read: ") + std::strerror(errno);
        return {};
    }
    return LoadImageMemory(bytes.data(), bytes.size(), error);
}

Image LoadImageMemory(const uint8_t* data, size_t size, std::string* error) {
    int w = 0, h = 0, n = 0;
    const bool readable = stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &n) != 0;
    if (!CheckHeader(data, size, readable, error)) return {};
    if (std::optional<Image> image = png::DecodeCommonPng(data, size, error)) return std::move(*image);
    return png::DecodeAnyPng(data, size, error);
}

bool WritePng(const std::string& path, const Image& image) {
    if (image.empty()) return false;
    return stbi_write_png(path.c_str(), image.width, image.height, image.channels, image.pixels.data(),
                          static_cast<int>(image.rowBytes())) != 0;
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
        &out, image.width, image.height, image.channels, image.pixels.data(), static_cast<int>(image.rowBytes()));
    return out;
}

}  // namespace engine

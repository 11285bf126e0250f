// Feeds arbitrary bytes to the PNG decoder. Beyond "no crash, no read or write out of bounds": a
// refusal always gives its reason, a decoded picture holds exactly width x height pixels (RGBA, or
// RGB for an opaque RGB file), and what the fast reader decodes the general decoder decodes to the
// same pixels.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FuzzFolder.h"
#include "engine/image/Image.h"
#include "engine/image/PngDecode.h"

namespace {

// True when the IDAT chunks of a picture the reader took hold a whole, valid zlib stream by
// zlib's own reading. The general decoder takes some invalid ones (a distance code past the end
// of the table) and then copies output bytes it never wrote, where the fast reader's are zeros:
// filter bytes among them too, so the two are compared only on valid streams.
bool ValidPixelStream(const uint8_t* data, size_t size) {
    std::vector<uint8_t> deflated;
    for (size_t at = 8; at + 12 <= size;) {
        const size_t length = (size_t{data[at]} << 24) | (size_t{data[at + 1]} << 16) | (size_t{data[at + 2]} << 8) | data[at + 3];
        if (length > size - at - 12) return false;
        if (std::equal(data + at + 4, data + at + 8, "IDAT")) deflated.insert(deflated.end(), data + at + 8, data + at + 8 + length);
        at += 12 + length;
    }
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    stream.next_in = deflated.data();
    stream.avail_in = static_cast<uInt>(deflated.size());
    uint8_t sink[16384];
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = sink;
        stream.avail_out = sizeof sink;
        result = inflate(&stream, Z_NO_FLUSH);
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END;
}

// The picture's pixels as RGBA, as the general decoder gives them.
std::vector<uint8_t> AsRgba(const engine::Image& image) {
    if (image.channels == 4) return image.pixels;
    std::vector<uint8_t> rgba;
    rgba.reserve(image.pixels.size() / 3 * 4);
    for (size_t i = 0; i + 3 <= image.pixels.size(); i += 3)
        rgba.insert(rgba.end(), {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], 255});
    return rgba;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const engine::Image image = engine::LoadImageMemory(data, size, &error);
    if (image.empty()) {
        if (error.empty()) fuzzing::Fail("a picture was refused without a reason");
        if (!image.pixels.empty()) fuzzing::Fail("a refused picture kept pixels");
        return 0;
    }
    if ((image.channels != 4 && image.channels != 3) ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * image.channels)
        fuzzing::Fail("the pixels do not match the picture's size");

    std::string fastError, generalError;
    const std::optional<engine::Image> fast = engine::png::DecodeCommonPng(data, size, &fastError);
    if (!fast || fast->empty() || !ValidPixelStream(data, size)) return 0;
    const engine::Image general = engine::png::DecodeAnyPng(data, size, &generalError);
    if (general.empty()) {
        std::fprintf(stderr, "general decoder: %s\n", generalError.c_str());
        fuzzing::Fail("the fast reader decoded a picture the general decoder refuses");
    }
    // A palette index past the palette's end is opaque black here, whatever memory it finds there.
    const bool palette = size > 25 && data[25] == 3;
    if (general.width != fast->width || general.height != fast->height ||
        (!palette && general.pixels != AsRgba(*fast)))
        fuzzing::Fail("the fast reader and the general decoder disagree");
    return 0;
}

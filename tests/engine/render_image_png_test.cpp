/*
 * Checks that PNG pictures decode to the same pixels whichever reader takes them, and that damaged
 * ones are refused with a reason. Small helpers build PNG bytes from rows and chunks, or have
 * stb_image_write produce them, and the tests feed these to the fast reader, the general decoder
 * and the loading functions. The comparison helper requires all three to agree after widening to
 * RGBA. Other tests cover writing and reading back, and textures decoded ahead of their load.
 */
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/image/Image.h"
#include "engine/image/PngDecode.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

using Bytes = std::vector<uint8_t>;

// Six RGBA pixels that all differ, with alpha alternating between 128 and 255, so swapped pixels
// or channels and a lost alpha show up. Pixel 5, for example, is (200, 250, 7, 255).
Image Checker() {
    Image image;
    image.width = 3;
    image.height = 2;
    for (int i = 0; i < 6; ++i) image.pixels.insert(image.pixels.end(), {uint8_t(40 * i), uint8_t(255 - i), 7, uint8_t(i % 2 ? 255 : 128)});
    return image;
}

TEST(ImagePngTest, WrittenPicturesReadBackWithTheirSizeAndPixels) {
    const Image original = Checker();
    const std::vector<uint8_t> bytes = EncodePng(original);
    const Image fromMemory = LoadImageMemory(bytes.data(), bytes.size());
    EXPECT_EQ(fromMemory.width, 3);
    EXPECT_EQ(fromMemory.height, 2);
    EXPECT_EQ(fromMemory.pixels, original.pixels);

    const std::string path = (std::filesystem::temp_directory_path() / "quobble_image_png_test.png").string();
    ASSERT_TRUE(WritePng(path, original));
    const Image fromFile = LoadImageFile(path);
    std::filesystem::remove(path);
    EXPECT_EQ(fromFile.width, 3);
    EXPECT_EQ(fromFile.pixels, original.pixels);
}

// A picture decoded ahead on the background thread is what the next Load takes, whole; once that
// texture is gone, Load reads the file again rather than finding an emptied decode.
TEST(ImagePngTest, APictureDecodedAheadIsTakenWholeByLoadAndReadAgainOnceDropped) {
    const Image original = Checker();
    const std::string path = (std::filesystem::temp_directory_path() / "quobble_prefetch_test.png").string();
    ASSERT_TRUE(WritePng(path, original));
    Texture::Prefetch(path);
    Texture::Prefetch(path);  // asked twice: decoded once
    // Watches the texture without keeping it alive; it is declared outside the block so that it
    // can be asked after the last owner is gone.
    std::weak_ptr<Texture> first;
    {
        const TexturePtr texture = Texture::Load(path);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->image().pixels, original.pixels);
        EXPECT_EQ(Texture::Load(path), texture) << "a live texture is shared";
        first = texture;
    }
    // Expired means nobody owns the texture any more, Texture's own bookkeeping included, so the
    // next Load cannot simply hand it out again.
    EXPECT_TRUE(first.expired());
    const TexturePtr again = Texture::Load(path);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->image().pixels, original.pixels);
    // The file has to stay until here, because the second Load reads it from disk.
    std::filesystem::remove(path);
}

TEST(ImagePngTest, AMissingFileIsAnEmptyImageWithAReason) {
    std::string error;
    EXPECT_TRUE(LoadImageFile("/nonexistent/quobble.png", &error).empty());
    EXPECT_FALSE(error.empty());
}

// ---- PNG files put together chunk by chunk, so that a test can give them any rows and chunks.

void Put32(Bytes& out, uint32_t v) {
    // Most significant byte first, as PNG stores its numbers: 0x01020304 becomes 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

uint32_t Crc32(const uint8_t* p, size_t n) {
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        // Subtracting the low bit from zero gives all ones when it is set and zero otherwise, so
        // the polynomial is mixed in only for a set bit.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// Holds only the type and body. Length and checksum are worked out by Assemble, so an edited chunk
// is still well formed.
struct Chunk {
    std::string type;
    Bytes body;
};

Bytes Assemble(const std::vector<Chunk>& chunks) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (const Chunk& c : chunks) {
        Put32(out, static_cast<uint32_t>(c.body.size()));
        // The checksum covers the type and the body but not the length, so its start is noted
        // after the length is written.
        const size_t typeAt = out.size();
        out.insert(out.end(), c.type.begin(), c.type.end());
        out.insert(out.end(), c.body.begin(), c.body.end());
        Put32(out, Crc32(out.data() + typeAt, out.size() - typeAt));
    }
    return out;
}

// The reverse of Assemble, dropping signature, lengths and checksums. It expects a well-formed
// picture: lengths are taken at their word.
std::vector<Chunk> Chunks(const Bytes& png) {
    std::vector<Chunk> chunks;
    // Skips the 8-byte signature. A chunk takes at least 12 bytes: length, type and checksum of
    // four each.
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = (uint32_t{png[at]} << 24) | (uint32_t{png[at + 1]} << 16) | (uint32_t{png[at + 2]} << 8) | png[at + 3];
        chunks.push_back({std::string(png.begin() + at + 4, png.begin() + at + 8), Bytes(png.begin() + at + 8, png.begin() + at + 8 + length)});
        at += 12 + length;
    }
    return chunks;
}

// A zlib stream of stored (uncompressed) blocks: the rows exactly as given, filter bytes included.
Bytes Stored(const Bytes& raw) {
    // The two-byte zlib header: deflate, with the pair a multiple of 31 as the format demands.
    Bytes out = {0x78, 0x01};
    size_t at = 0;
    // The body runs at least once, so empty input still gets its final block.
    do {
        // A stored block's length field has 16 bits, so longer data is spread over several blocks.
        const size_t n = std::min<size_t>(raw.size() - at, 65535);
        out.push_back(at + n == raw.size() ? 1 : 0);
        // The length and its complement, low byte first: 5 bytes give 05 00 fa ff.
        out.insert(out.end(), {uint8_t(n), uint8_t(n >> 8), uint8_t(~n), uint8_t(~n >> 8)});
        out.insert(out.end(), raw.begin() + at, raw.begin() + at + n);
        at += n;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    // Adler-32 of the raw bytes. The comma matters: b adds the a that has just been updated.
    for (uint8_t v : raw) a = (a + v) % 65521, b = (b + a) % 65521;
    // Unlike the block lengths, the checksum is stored high byte first.
    Put32(out, (b << 16) | a);
    return out;
}

Bytes Ihdr(uint32_t width, uint32_t height, uint8_t depth, uint8_t colour, uint8_t interlace = 0) {
    Bytes body;
    Put32(body, width);
    Put32(body, height);
    // The two fixed zeros are the compression and filter methods. The body comes to 13 bytes.
    body.insert(body.end(), {depth, colour, 0, 0, interlace});
    return body;
}

// Rows of 8-bit samples with the filter byte 0 in front of each.
Bytes Rows(uint32_t width, uint32_t height, size_t bytesPerPixel, const std::function<uint8_t(size_t)>& sample) {
    Bytes raw;
    // Runs on across rows and skips the filter bytes, so sample sees the index within the
    // picture's data, not within the row.
    size_t i = 0;
    for (uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);
        for (size_t x = 0; x < width * bytesPerPixel; ++x) raw.push_back(sample(i++));
    }
    return raw;
}

// Samples a filter choice has to work for: smooth gradients in some rows, noise in others, so that
// stb_image_write's per-row choice also picks different filters within one picture.
Bytes Drawn(int width, int height, int channels) {
    Bytes samples;
    uint32_t noise = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) {
                // A fixed seed and wrapping unsigned arithmetic give the same picture on every
                // run. It advances for smooth samples too.
                noise = noise * 1103515245u + 12345u;
                // Rows 0-2 are smooth, 3-5 noisy, 6-8 smooth, and so on.
                const bool noisy = (y / 3) % 2 == 1;
                // The noise comes from the middle bits, as the low bits of such a generator repeat
                // quickly. The gradient wraps past 255.
                samples.push_back(noisy ? uint8_t(noise >> 16) : uint8_t(x * 7 + y * 3 + c * 50));
            }
    return samples;
}

// The drawn samples as RGBA, the way a reader widens them.
Bytes AsRgba(const Bytes& samples, int channels) {
    Bytes rgba;
    // The sample count has to be a multiple of channels. With two channels {9, 200} becomes {9, 9,
    // 9, 200}.
    for (size_t i = 0; i < samples.size(); i += channels) {
        const uint8_t* s = &samples[i];
        if (channels == 1) rgba.insert(rgba.end(), {s[0], s[0], s[0], 255});
        if (channels == 2) rgba.insert(rgba.end(), {s[0], s[0], s[0], s[1]});
        if (channels == 3) rgba.insert(rgba.end(), {s[0], s[1], s[2], 255});
        if (channels == 4) rgba.insert(rgba.end(), s, s + 4);
    }
    return rgba;
}

// stb_image_write's PNG of the samples: filter -1 lets it choose per row, 0-4 forces one.
Bytes WrittenByStb(int width, int height, int channels, const Bytes& samples, int filter) {
    Bytes out;
    // The filter setting is a global of the library, so it is put back afterwards for whoever
    // writes a PNG next.
    const int before = stbi_write_force_png_filter;
    stbi_write_force_png_filter = filter;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            // The callback is a plain function pointer and cannot capture, so the output vector
            // arrives through the context argument.
            auto* bytes = static_cast<Bytes*>(context);
            bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, width, height, channels, samples.data(), width * channels);
    stbi_write_force_png_filter = before;
    return out;
}

// The fast reader must take the picture and give exactly what the general decoder gives.
void ExpectSameAsTheGeneralDecoder(const Bytes& png, const Bytes* expectedRgba = nullptr) {
    std::string error;
    // Three outcomes: no value means the kind is left to the general decoder, an empty image means
    // it is refused as damaged, and anything else is the picture.
    const std::optional<Image> fast = png::DecodeCommonPng(png.data(), png.size(), &error);
    ASSERT_TRUE(fast.has_value()) << "left to the general decoder";
    ASSERT_FALSE(fast->empty()) << error;
    const Image general = png::DecodeAnyPng(png.data(), png.size(), &error);
    ASSERT_FALSE(general.empty()) << error;
    EXPECT_EQ(fast->width, general.width);
    EXPECT_EQ(fast->height, general.height);
    // Opaque RGB is kept at three bytes a pixel, everything else is widened to RGBA.
    const std::vector<Chunk> chunks = Chunks(png);
    // Byte 25 is the colour type: 8 of signature, 8 of chunk length and type, 8 of width and
    // height, 1 of depth. A tRNS chunk brings transparency, so such RGB is widened as well.
    const bool opaqueRgb = png[25] == 2 && std::none_of(chunks.begin(), chunks.end(), [](const Chunk& c) { return c.type == "tRNS"; });
    EXPECT_EQ(fast->channels, opaqueRgb ? 3 : 4);
    EXPECT_EQ(fast->pixels.size(), size_t(fast->width) * fast->height * fast->channels);
    EXPECT_TRUE(AsRgba(fast->pixels, fast->channels) == general.pixels);
    // Agreement alone would miss an error that both decoders share, so the source samples are
    // compared when the caller has them.
    if (expectedRgba) {
        EXPECT_TRUE(AsRgba(fast->pixels, fast->channels) == *expectedRgba);
    }
    const Image loaded = LoadImageMemory(png.data(), png.size(), &error);
    EXPECT_TRUE(AsRgba(loaded.pixels, loaded.channels) == general.pixels);
}

TEST(ImagePngTest, EveryFilterAndColourTypeDecodesToTheSamePixelsAsTheGeneralDecoder) {
    // A 1 x 1 picture has no neighbour to the left or above for a filter to use; the other sizes
    // mix odd, narrow, flat and square shapes.
    const struct {
        int width, height;
    } sizes[] = {{1, 1}, {7, 5}, {33, 2}, {2, 41}, {64, 64}, {101, 9}};
    for (const auto& size : sizes)
        for (int channels = 1; channels <= 4; ++channels)
            for (int filter = -1; filter <= 4; ++filter) {
                SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + ", " + std::to_string(channels) +
                             " channels, filter " + std::to_string(filter));
                const Bytes samples = Drawn(size.width, size.height, channels);
                const Bytes rgba = AsRgba(samples, channels);
                ExpectSameAsTheGeneralDecoder(WrittenByStb(size.width, size.height, channels, samples, filter), &rgba);
            }
}

Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    // Reads to the end of the file. A missing file fails the expectation above and gives no bytes.
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ImagePngTest, PalettesTransparentColoursSplitAndDensestPixelDataDecodeAsTheGeneralDecoderDoes) {
    // Indexes cycle through 0-4, matching the five colours of three bytes in the palette below.
    const Bytes paletteRows = Rows(6, 4, 1, [](size_t i) { return uint8_t(i % 5); });
    const Bytes palette = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 250, 0, 5};
    // The values wrap at 256, and only sample 2 is 80, the grey made transparent below.
    const Bytes greyRows = Rows(5, 3, 1, [](size_t i) { return uint8_t(i * 40); });
    // Pixels 0 and 1 are (0, 100, 200), 2 and 3 are (1, 101, 201), then the pattern repeats.
    const Bytes rgbRows = Rows(4, 3, 3, [](size_t i) { return uint8_t((i % 3) * 100 + (i / 6) % 2); });
    Bytes split = WrittenByStb(40, 30, 4, Drawn(40, 30, 4), -1);
    {
        std::vector<Chunk> chunks = Chunks(split), pieces;
        for (const Chunk& c : chunks) {
            if (c.type != "IDAT") {
                pieces.push_back(c);
                continue;
            }
            // Rounded down, with the last piece taking the rest: 100 bytes split into 33, 33 and
            // 34.
            const size_t third = c.body.size() / 3;  // three pieces, a text chunk after the first
            pieces.push_back({"IDAT", Bytes(c.body.begin(), c.body.begin() + third)});
            pieces.push_back({"tEXt", {'n', 'o', 't', 'e', 0, 'x'}});
            pieces.push_back({"IDAT", Bytes(c.body.begin() + third, c.body.begin() + 2 * third)});
            pieces.push_back({"IDAT", Bytes(c.body.begin() + 2 * third, c.body.end())});
        }
        split = Assemble(pieces);
    }
    // In a palette picture tRNS lists alphas by index, so {0, 128} covers the first two colours
    // and the other three stay opaque. For grey and RGB it names one colour in 16-bit samples,
    // which is why 80 is written as 0, 80.
    const struct {
        const char* name;
        Bytes png;
    } cases[] = {
        {"palette", Assemble({{"IHDR", Ihdr(6, 4, 8, 3)}, {"PLTE", palette}, {"IDAT", Stored(paletteRows)}, {"IEND", {}}})},
        {"palette with transparency",
         Assemble({{"IHDR", Ihdr(6, 4, 8, 3)}, {"PLTE", palette}, {"tRNS", {0, 128}}, {"IDAT", Stored(paletteRows)}, {"IEND", {}}})},
        {"grey with a transparent grey",
         Assemble({{"IHDR", Ihdr(5, 3, 8, 0)}, {"tRNS", {0, 80}}, {"IDAT", Stored(greyRows)}, {"IEND", {}}})},
        {"RGB with a transparent colour",
         Assemble({{"IHDR", Ihdr(4, 3, 8, 2)}, {"tRNS", {0, 0, 0, 100, 0, 200}}, {"IDAT", Stored(rgbRows)}, {"IEND", {}}})},
        {"pixel data in three IDAT chunks around another chunk", split},
        // 2048 x 2048 zeros at zlib's best, 1026 to 1: near the most deflate can do, which a picture
        // claiming more pixels than its data can hold is measured against.
        {"pixel data compressed as far as deflate goes", ReadFile(std::filesystem::path(QUOBBLE_TEST_FIXTURES) / "images/flat_grey_2048.png")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameAsTheGeneralDecoder(c.png);
    }
    // The transparent colour really is transparent (not only the same in both): the first two pixels
    // have it, the third is one off.
    const Image keyed = LoadImageMemory(cases[3].png.data(), cases[3].png.size());
    ASSERT_FALSE(keyed.empty());
    // Index 3 is the RGB case with a transparent colour, so the order of the table matters here.
    EXPECT_EQ(keyed.At(1, 0)[3], 0);
    EXPECT_EQ(keyed.At(2, 0)[3], 255);
}

TEST(ImagePngTest, TheBoardPicturesDecodeToTheSamePixelsFromTheFileAsTheGeneralDecoderGives) {
    const auto path = std::filesystem::path(QUOBBLE_ASSETS_DIR) / "boards" / "green_hills.png";
    const Bytes bytes = ReadFile(path);
    ASSERT_FALSE(bytes.empty());
    std::string error;
    // Loading by path is checked on its own here; the helper at the end compares the same bytes
    // from memory.
    const Image fromFile = LoadImageFile(path.string(), &error);
    ASSERT_FALSE(fromFile.empty()) << error;
    const Image general = png::DecodeAnyPng(bytes.data(), bytes.size(), &error);
    EXPECT_EQ(fromFile.width, general.width);
    EXPECT_EQ(fromFile.height, general.height);
    EXPECT_EQ(fromFile.channels, 3) << "the board pictures are opaque RGB";
    EXPECT_TRUE(AsRgba(fromFile.pixels, fromFile.channels) == general.pixels);
    ExpectSameAsTheGeneralDecoder(bytes);
}

TEST(ImagePngTest, KindsTheFastReaderDoesNotTakeStillDecode) {
    // 16-bit grey 2x1 (the general decoder keeps the high byte) and an interlaced 1x1 RGBA picture.
    const Bytes deep = Assemble({{"IHDR", Ihdr(2, 1, 16, 0)}, {"IDAT", Stored({0, 0x12, 0x34, 0xab, 0xcd})}, {"IEND", {}}});
    // An interlaced picture of one pixel has data only in its first pass: one filter byte and four
    // samples.
    const Bytes interlaced = Assemble({{"IHDR", Ihdr(1, 1, 8, 6, 1)}, {"IDAT", Stored({0, 1, 2, 3, 4})}, {"IEND", {}}});
    const struct {
        const char* name;
        const Bytes& png;
        Bytes rgba;
    } cases[] = {
        {"16-bit", deep, {0x12, 0x12, 0x12, 255, 0xab, 0xab, 0xab, 255}},
        {"interlaced", interlaced, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No value, rather than an empty image: the fast reader passes these on instead of
        // refusing them.
        EXPECT_FALSE(png::DecodeCommonPng(c.png.data(), c.png.size(), nullptr).has_value());
        std::string error;
        const Image image = LoadImageMemory(c.png.data(), c.png.size(), &error);
        EXPECT_EQ(image.pixels, c.rgba) << error;
    }
}

TEST(ImagePngTest, DamagedPicturesAreRefusedWithAReasonAndNoPixels) {
    // 9x6 RGB, filter bytes spelled out so that a case can change them.
    const Bytes rows = Rows(9, 6, 3, [](size_t i) { return uint8_t(i * 13); });
    // Header and rows are given separately so that they can contradict each other, while lengths
    // and checksums still come out right.
    const auto rgb = [&](const Bytes& ihdr, const Bytes& raw) {
        return Assemble({{"IHDR", ihdr}, {"IDAT", Stored(raw)}, {"IEND", {}}});
    };
    const Bytes good = rgb(Ihdr(9, 6, 8, 2), rows);
    // 28 bytes a row including the filter byte, so the six rows make 168.
    const size_t rowBytes = 9 * 3 + 1;
    Bytes badFilterLast = rows, badFilterFirst = rows, oneRowShort(rows.begin(), rows.end() - rowBytes), oneByteOver = rows;
    // The last row's filter byte is at 5 * 28 = 140. PNG defines filters 0 to 4 only.
    badFilterLast[5 * rowBytes] = 5;
    badFilterFirst[0] = 255;
    oneByteOver.push_back(0);
    Bytes badZlib = Stored(rows);
    badZlib[0] = 0x79;  // not deflate

    const auto withLength = [](Bytes png, uint32_t length) {  // the length field of the IDAT after IHDR
        // The signature takes 8 bytes and the IHDR chunk 12 + 13 = 25, so the next chunk's length
        // is at 33. Changing it leaves the checksum valid, since that does not cover the length.
        const size_t at = 8 + 25;
        for (int i = 0; i < 4; ++i) png[at + i] = uint8_t(length >> (24 - 8 * i));
        return png;
    };
    // 2 bytes of zlib header, 5 of block header, 168 of rows and 4 of checksum: 179.
    const uint32_t idatLength = static_cast<uint32_t>(Stored(rows).size());

    struct Case {
        std::string name;
        Bytes png;
        std::string reason;  // empty: any refusal of a damaged or unreadable picture
    };
    // Most cases break one thing. The palette picture is 27 wide because 27 indexes fill the same
    // 28-byte row as 9 RGB pixels, leaving only the palette missing. The header one pixel wider
    // wants 31 bytes a row, 186 in all, against the 168 there are.
    std::vector<Case> cases = {
        {"cut inside the IDAT chunk", Bytes(good.begin(), good.begin() + 8 + 25 + 8 + idatLength / 2)},
        {"cut inside the IEND chunk's checksum", Bytes(good.begin(), good.end() - 2)},
        {"a filter byte of 5 in the last row", rgb(Ihdr(9, 6, 8, 2), badFilterLast)},
        {"a filter byte of 255 in the first row", rgb(Ihdr(9, 6, 8, 2), badFilterFirst)},
        {"pixel data a row short", rgb(Ihdr(9, 6, 8, 2), oneRowShort)},
        {"pixel data a byte over", rgb(Ihdr(9, 6, 8, 2), oneByteOver)},
        {"a header one row taller than the data", rgb(Ihdr(9, 7, 8, 2), rows)},
        {"a header one pixel wider than the data", rgb(Ihdr(10, 6, 8, 2), rows)},
        {"a header 4096 x 4096 over a small picture's data", rgb(Ihdr(4096, 4096, 8, 2), rows)},
        {"an interlaced 16-bit header 4096 x 4096 over a small picture's data", rgb(Ihdr(4096, 4096, 16, 2, 1), rows)},
        {"an IDAT length one more than there is", withLength(good, idatLength + 1)},
        {"an IDAT length of 4 GB", withLength(good, 0xffffffffu)},
        // The general decoder would grow a buffer to the length before reading the chunk.
        {"an interlaced picture with an IDAT length of 1 GB", withLength(rgb(Ihdr(9, 6, 8, 2, 1), rows), 0x40000000u)},
        {"no width", rgb(Ihdr(0, 6, 8, 2), rows)},
        {"no height", rgb(Ihdr(9, 0, 8, 2), rows)},
        {"too large", rgb(Ihdr(5000, 6, 8, 2), rows), "5000 x 6 pixels, larger than 4096 x 4096"},
        {"no IDAT chunk", Assemble({{"IHDR", Ihdr(9, 6, 8, 2)}, {"IEND", {}}})},
        {"a zlib stream that is not deflate", Assemble({{"IHDR", Ihdr(9, 6, 8, 2)}, {"IDAT", badZlib}, {"IEND", {}}})},
        {"an unknown critical chunk",
         Assemble({{"IHDR", Ihdr(9, 6, 8, 2)}, {"QUUX", {1}}, {"IDAT", Stored(rows)}, {"IEND", {}}})},
        {"a palette picture with no palette", rgb(Ihdr(27, 6, 8, 3), rows)},
        {"an unknown colour type", rgb(Ihdr(9, 6, 8, 5), rows)},
        {"transparency in an RGBA picture",
         Assemble({{"IHDR", Ihdr(3, 2, 8, 6)}, {"tRNS", {0, 1, 0, 2, 0, 3}}, {"IDAT", Stored(Rows(3, 2, 4, [](size_t) { return 0; }))}, {"IEND", {}}})},
        {"two IHDR chunks", Assemble({{"IHDR", Ihdr(9, 6, 8, 2)}, {"IHDR", Ihdr(9, 6, 8, 2)}, {"IDAT", Stored(rows)}, {"IEND", {}}})},
    };
    // Cut at every chunk boundary (after the signature, after IHDR, after IDAT).
    for (size_t at = 8; at < good.size();) {
        cases.push_back({"cut after " + std::to_string(at) + " bytes", Bytes(good.begin(), good.begin() + at)});
        at += 12 + ((size_t{good[at]} << 24) | (size_t{good[at + 1]} << 16) | (size_t{good[at + 2]} << 8) | good[at + 3]);
    }

    // The undamaged picture has to load, or the refusals below would prove nothing.
    ASSERT_FALSE(LoadImageMemory(good.data(), good.size()).empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const Image image = LoadImageMemory(c.png.data(), c.png.size(), &error);
        EXPECT_EQ(image.width, 0);
        EXPECT_EQ(image.height, 0);
        EXPECT_TRUE(image.pixels.empty());
        if (c.reason.empty())
            EXPECT_TRUE(error.starts_with("damaged PNG picture") || error.starts_with("not a readable PNG picture")) << error;
        else
            EXPECT_EQ(error, c.reason);
        // The fast reader refuses it itself, whatever the header check before it lets through.
        const std::optional<Image> fast = png::DecodeCommonPng(c.png.data(), c.png.size(), nullptr);
        // A value must be there even for the interlaced cases: an intact interlaced picture is
        // left to the general decoder, but a damaged one is refused here.
        ASSERT_TRUE(fast.has_value());
        EXPECT_TRUE(fast->empty() && fast->pixels.empty());
    }
}

}  // namespace

/*
 * Feeds the clip loader WAVE files built in memory and checks the decoded samples, the conversion
 * of another sample rate and the reason logged for a refusal. The builder starts out as a valid
 * 16-bit mono file, and a test changes its fields before asking for the bytes, so a case departs
 * from a good file only where it says so. The last two tests go through a real file on disk and
 * through direct creation from samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "AudioDisk.h"

namespace {

using engine::AudioClip;

// Writes the low byte first, as RIFF files require, whatever the byte order of the host: 0x1234
// becomes 34 12. Bits above the lowest 16 are dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
// The declared size is separate from the body so that a header can claim more than is there.
// Exactly four characters of the id are copied, which is why "fmt " needs its trailing space.
void PutChunk(std::vector<uint8_t>& out, const char* id, const std::vector<uint8_t>& body, uint32_t size) {
    out.insert(out.end(), id, id + 4);
    Put32(out, size);
    out.insert(out.end(), body.begin(), body.end());
    // RIFF chunks start at even offsets. The filler byte is not part of the declared size, so a
    // reader has to skip it on its own.
    if (body.size() % 2) out.push_back(0);
}

// A WAVE file put together field by field, so that each case can get one thing wrong.
struct Wav {
    uint16_t format = 1;
    int channels = 1;
    int rate = 48000;
    int bits = 16;
    int blockAlign = -1;  // -1: what the other fields imply
    // Cuts the format chunk to this many bytes: 16 is the plain layout, 40 is needed to keep the
    // extension, and less than 16 makes a chunk too short to read.
    uint32_t fmtSize = 16;
    uint16_t subFormat = 0;  // with format 0xFFFE
    bool withFmt = true;
    bool withData = true;
    bool oddChunkFirst = false;
    std::vector<uint8_t> data;
    uint32_t dataSize = 0xFFFFFFFF;  // 0xFFFFFFFF: the real size

    // Builds the chunks first and the RIFF header last, because the header holds their total size.
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> body;
        if (oddChunkFirst) PutChunk(body, "LIST", {1, 2, 3}, 3);
        if (withFmt) {
            std::vector<uint8_t> f;
            Put16(f, format);
            Put16(f, static_cast<uint32_t>(channels));
            Put32(f, static_cast<uint32_t>(rate));
            Put32(f, static_cast<uint32_t>(rate * channels * bits / 8));
            // Bytes per frame over all channels: 32-bit stereo gives 2 * 32 / 8 = 8.
            Put16(f, static_cast<uint32_t>(blockAlign >= 0 ? blockAlign : channels * bits / 8));
            Put16(f, static_cast<uint32_t>(bits));
            // The extension announces 22 bytes and holds 2 for the bits, 4 for the channel mask, 2
            // for the real format and 14 of filler. With the 16 basic bytes and the 2-byte count
            // that makes 40.
            if (format == 0xFFFE) {
                Put16(f, 22);
                Put16(f, static_cast<uint32_t>(bits));
                Put32(f, 3);
                Put16(f, subFormat);
                f.resize(f.size() + 14, 0);
            }
            f.resize(std::min<size_t>(f.size(), fmtSize));
            PutChunk(body, "fmt ", f, fmtSize < 16 ? fmtSize : static_cast<uint32_t>(f.size()));
        }
        if (withData) PutChunk(body, "data", data, dataSize == 0xFFFFFFFF ? static_cast<uint32_t>(data.size()) : dataSize);
        std::vector<uint8_t> out{'R', 'I', 'F', 'F'};
        // Counts the four letters of WAVE and the chunks, but not the 8 bytes before it. Four mono
        // samples give 24 + 16 + 4 = 44 in a file of 52 bytes.
        Put32(out, static_cast<uint32_t>(body.size() + 4));
        out.insert(out.end(), {'W', 'A', 'V', 'E'});
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }
};

// The cast keeps the two's complement bits, so -32768 is stored as 0x8000.
std::vector<uint8_t> Pcm16(std::initializer_list<int16_t> values) {
    std::vector<uint8_t> out;
    for (int16_t v : values) Put16(out, static_cast<uint16_t>(v));
    return out;
}
std::vector<uint8_t> Float32(std::initializer_list<float> values) {
    std::vector<uint8_t> out;
    for (float v : values) {
        uint32_t bits;
        // memcpy takes the float's bit pattern unchanged, NaN and infinity included; a plain
        // conversion would round the value.
        std::memcpy(&bits, &v, 4);
        Put32(out, bits);
    }
    return out;
}

// Expected samples are interleaved, left before right for stereo.
struct GoodCase {
    const char* label;
    Wav wav;
    int channels;
    std::vector<float> samples;
};

// A 16-bit value is divided by 32768, so 16384 reads as 0.5 and -32768 as exactly -1, while 32767
// stays just below 1.
TEST(AudioClipTest, ReadsPcmAndFloatWaves) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Wav pcm;
    pcm.data = Pcm16({0, 16384, -32768, 32767});
    Wav stereoFloat;
    stereoFloat.format = 3, stereoFloat.channels = 2, stereoFloat.bits = 32;
    stereoFloat.data = Float32({0.25f, -0.25f, 1.0f, -1.0f});
    Wav extensible = stereoFloat;
    extensible.format = 0xFFFE, extensible.subFormat = 3, extensible.fmtSize = 40;
    Wav padded = pcm;
    padded.oddChunkFirst = true;
    Wav badFloats = stereoFloat;
    // The bad values sit in the left channel; the right one must come through unharmed.
    badFloats.data = Float32({nan, 0.5f, std::numeric_limits<float>::infinity(), -0.5f});
    Wav cutShort = pcm;
    // Claims 1000 bytes where 8 follow. Unlike a truncated format chunk, this is accepted.
    cutShort.dataSize = 1000;

    // Clips keep 16-bit samples: a full-scale float is the largest 16-bit value.
    const float top = 32767.0f / 32768.0f;
    const GoodCase cases[] = {
        {"16-bit mono", pcm, 1, {0.0f, 0.5f, -1.0f, top}},
        {"float stereo", stereoFloat, 2, {0.25f, -0.25f, top, -1.0f}},
        {"extensible float", extensible, 2, {0.25f, -0.25f, top, -1.0f}},
        {"an odd-sized chunk before the format", padded, 1, {0.0f, 0.5f, -1.0f, top}},
        {"non-finite samples become silence", badFloats, 2, {0.0f, 0.5f, 0.0f, -0.5f}},
        {"data cut short keeps what is there", cutShort, 1, {0.0f, 0.5f, -1.0f, top}},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.label);
        const auto clip = AudioClip::FromWavBytes("case", c.wav.Bytes());
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels(), c.channels);
        // Exact comparison works because the expected values are whole multiples of 1/32768.
        EXPECT_EQ(clip->samples(), c.samples);
    }
}

// Half a second of a 1000 Hz tone is 11025 frames at this rate. Taking those frames over without
// conversion would change both the length and the measured frequency.
TEST(AudioClipTest, OtherRatesAreResampledKeepingPitchAndLength) {
    Wav wav;
    wav.rate = 22050;
    const int frames = 22050 / 2;
    for (int i = 0; i < frames; ++i)
        Put16(wav.data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(16000.0 * std::sin(2.0 * M_PI * 1000.0 * i / 22050)))));
    const auto clip = AudioClip::FromWavBytes("22k", wav.Bytes());
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length(), 0.5f, 1e-4f);
    EXPECT_NEAR(audio_testing::Frequency(clip->samples(), 0, static_cast<long>(clip->frameCount())), 1000.0, 0.5);
}

struct BadCase {
    const char* label;
    std::vector<uint8_t> bytes;
    const char* message;
};

TEST(AudioClipTest, RefusesWhatItCannotReadWithAReason) {
    // Starts from a valid four-sample file and applies one change, so a refusal can only come from
    // that change.
    auto with = [](auto change) {
        Wav wav;
        wav.data = Pcm16({1, 2, 3, 4});
        change(wav);
        return wav.Bytes();
    };
    std::vector<uint8_t> riffx = with([](Wav&) {});
    riffx[3] = 'X';
    // Without a data chunk the format chunk is last, so dropping 4 bytes leaves 12 of its declared
    // 16.
    std::vector<uint8_t> fmtPastEnd = with([](Wav& w) { w.withData = false; });
    fmtPastEnd.resize(fmtPastEnd.size() - 4);
    const BadCase cases[] = {
        {"empty", {}, "not a RIFF/WAVE file"},
        {"another container", riffx, "not a RIFF/WAVE file"},
        {"no format", with([](Wav& w) { w.withFmt = false; }), "no format chunk"},
        {"no data", with([](Wav& w) { w.withData = false; }), "no data chunk"},
        {"8-bit", with([](Wav& w) { w.bits = 8; }), "unsupported sample format 1 with 8 bits"},
        {"24-bit", with([](Wav& w) { w.bits = 24; }), "unsupported sample format 1 with 24 bits"},
        {"three channels", with([](Wav& w) { w.channels = 3; }), "3 channels"},
        {"no channels", with([](Wav& w) { w.channels = 0; }), "0 channels"},
        {"rate 0", with([](Wav& w) { w.rate = 0; }), "sample rate 0 Hz is out of range"},
        {"block size lies", with([](Wav& w) { w.blockAlign = 1; }), "block size 1"},
        {"format chunk too short", with([](Wav& w) { w.fmtSize = 8; }), "the format chunk is too short"},
        {"format chunk past the end", fmtPastEnd, "chunk 'fmt ' runs past the end"},
        {"less than one frame", with([](Wav& w) { w.data = {7}; }), "no samples"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh capture for each case keeps an earlier message from satisfying a later check.
        engine::LogCapture log;
        EXPECT_FALSE(AudioClip::FromWavBytes("broken.wav", c.bytes));
        EXPECT_TRUE(log.ContainsSubstring(std::string("broken.wav: ") + c.message));
    }
}

TEST(AudioClipTest, WrittenWaveReadsBack) {
    const auto clip = AudioClip::Create("pair", {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f}, 2);
    ASSERT_TRUE(clip);
    const std::string path = testing::TempDir() + "quobble-clip-roundtrip.wav";
    ASSERT_TRUE(clip->WriteWav(path));
    const auto back = AudioClip::LoadWav(path);
    // Removed before the assertion, so a failed load leaves no file behind. The second load below
    // also needs it gone.
    std::remove(path.c_str());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->channels(), 2);
    ASSERT_EQ(back->samples().size(), clip->samples().size());
    // Allows about one 16-bit step for rounding on the way out and back.
    for (size_t i = 0; i < clip->samples().size(); ++i) EXPECT_NEAR(back->samples()[i], clip->samples()[i], 1.0f / 32767);

    engine::LogCapture log;
    EXPECT_FALSE(AudioClip::LoadWav(path));
    EXPECT_TRUE(log.ContainsSubstring("cannot open"));
}

// Three channels are one too many, and three samples do not fill whole stereo frames. Two errors
// in total means one report per refusal.
TEST(AudioClipTest, CreateRefusesBadShapes) {
    engine::LogCapture log;
    EXPECT_FALSE(AudioClip::Create("three", {0.0f, 0.0f, 0.0f}, 3));
    EXPECT_FALSE(AudioClip::Create("half a frame", {0.0f, 0.0f, 0.0f}, 2));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

}  // namespace

/*
 * Converts sound between WAV bytes, floats and the 16-bit samples a clip stores. LoadWav reads a
 * file and hands its bytes to FromWavBytes, which walks the chunks, checks the format, decodes to
 * float, resamples when the rate differs and ends in Create. Create is the one place that builds a
 * clip, so its channel and frame checks hold for decoded and generated sound alike. WriteWav goes
 * the other way, straight from the stored samples.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/MemoryReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMinRate = 8000;
constexpr int kMaxRate = 192000;

// WAV numbers are little-endian; putting them together byte by byte works on every host byte order
// and at odd addresses. The caller must have checked that the bytes are there.
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
bool IsId(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
// Low half first, so 0x01020304 is written as 04 03 02 01.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, static_cast<uint16_t>(v));
    PutU16(out, static_cast<uint16_t>(v >> 16));
}
void PutId(std::vector<uint8_t>& out, const char* id) { out.insert(out.end(), id, id + 4); }

struct WavFormat {
    uint16_t format = 0;
    int channels = 0;
    int rate = 0;
    int blockAlign = 0;
    int bits = 0;
};

// Linear interpolation to the mixer's rate; clips are short sound effects, not mastering.
std::vector<float> Resample(const std::vector<float>& in, int channels, int rate) {
    // Needs at least one input frame, since the clamps below use inFrames - 1; FromWavBytes
    // refuses empty data before it calls this.
    const int64_t inFrames = static_cast<int64_t>(in.size()) / channels;
    // 100 frames at 24000 Hz become 200. A single frame at 192000 Hz would round to 0, so at least
    // one is kept.
    const int64_t outFrames = std::max<int64_t>(1, std::llround(static_cast<double>(inFrames) * AudioClip::frequency / rate));
    std::vector<float> out(static_cast<size_t>(outFrames * channels));
    const double step = static_cast<double>(rate) / AudioClip::frequency;
    for (int64_t j = 0; j < outFrames; ++j) {
        // Computed from j each time rather than summed, so rounding errors do not build up. With a
        // step of 0.5, output frame 3 sits at 1.5, halfway between input frames 1 and 2.
        const double pos = static_cast<double>(j) * step;
        const int64_t i0 = std::min<int64_t>(static_cast<int64_t>(pos), inFrames - 1);
        // Past the last input frame there is nothing to blend with, so the last frame is held.
        const int64_t i1 = std::min<int64_t>(i0 + 1, inFrames - 1);
        const float frac = static_cast<float>(pos - static_cast<double>(i0));
        for (int c = 0; c < channels; ++c) {
            const float a = in[static_cast<size_t>(i0 * channels + c)];
            const float b = in[static_cast<size_t>(i1 * channels + c)];
            out[static_cast<size_t>(j * channels + c)] = a + (b - a) * frac;
        }
    }
    return out;
}

// A NaN would poison every voice it is mixed with: it becomes silence.
int16_t ToPcm(float sample) {
    if (!std::isfinite(sample)) return 0;
    // 1.0 scales to 32768, one more than int16_t can hold, and is clamped to 32767; -1.0 fits
    // exactly as -32768.
    return static_cast<int16_t>(std::clamp(std::lround(sample * 32768.0f), -32768L, 32767L));
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels) {
    // The destructor subtracts the same amount, which balances because samples_ is not changed in
    // between and clips cannot be copied.
    MemoryReport::Add("sound samples", static_cast<int64_t>(samples_.size() * sizeof(int16_t)));
}

AudioClip::~AudioClip() { MemoryReport::Add("sound samples", -static_cast<int64_t>(samples_.size() * sizeof(int16_t))); }

std::vector<float> AudioClip::samples() const {
    std::vector<float> out(samples_.size());
    for (size_t i = 0; i < samples_.size(); ++i) out[i] = static_cast<float>(samples_[i]) * pcmScale;
    return out;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels) {
    if (channels != 1 && channels != 2) {
        LogError(fmt::format("AudioClip: {}: {} channels (only mono and stereo clips are supported)", name, channels));
        return nullptr;
    }
    // Can only fail for stereo, as every count divides by 1. An empty list passes and gives a clip
    // of zero frames.
    if (samples.size() % static_cast<size_t>(channels) != 0) {
        LogError(fmt::format("AudioClip: {}: {} samples is not a whole number of stereo frames", name, samples.size()));
        return nullptr;
    }
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) pcm[i] = ToPcm(samples[i]);
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<float>().swap(samples);  // the floats go before the clip is made
    // make_shared cannot reach the private constructor, hence the plain new.
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(pcm), channels));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        LogError(fmt::format("AudioClip: cannot open {}", path));
        return nullptr;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The path doubles as the clip's name and so appears in the error messages.
    return FromWavBytes(path, bytes);
}

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(std::string name, std::span<const uint8_t> bytes) {
    // Captures name by reference, so it must not be called after name is moved into Create on the
    // last line.
    auto fail = [&name](std::string_view why) {
        LogError(fmt::format("AudioClip: {}: {}", name, why));
        return nullptr;
    };
    if (bytes.size() < 12 || !IsId(bytes.data(), "RIFF") || !IsId(bytes.data() + 8, "WAVE"))
        return fail("not a RIFF/WAVE file");

    // Both are only remembered during the walk and checked after it, so the format and data chunks
    // may come in either order, with unknown chunks between them.
    std::optional<WavFormat> format;
    std::span<const uint8_t> data;
    bool haveData = false;
    size_t pos = 12;
    // Fewer than 8 bytes left cannot hold a chunk header and are ignored.
    while (pos + 8 <= bytes.size()) {
        const uint8_t* header = bytes.data() + pos;
        const std::string id(reinterpret_cast<const char*>(header), 4);
        size_t size = ReadU32(header + 4);
        const size_t available = bytes.size() - pos - 8;
        if (size > available) {
            if (id != "data") return fail(fmt::format("chunk '{}' runs past the end of the file", id));
            // Writers that were cut off leave the data size too large: keep what is there.
            LogWarning(fmt::format("AudioClip: {}: the sound data is cut short ({} of {} bytes)", name, available, size));
            size = available;
        }
        const uint8_t* body = header + 8;
        if (id == "fmt ") {
            if (size < 16) return fail("the format chunk is too short");
            WavFormat f;
            f.format = ReadU16(body);
            f.channels = ReadU16(body + 2);
            f.rate = static_cast<int>(ReadU32(body + 4));
            f.blockAlign = ReadU16(body + 12);
            f.bits = ReadU16(body + 14);
            if (f.format == kFormatExtensible) {
                if (size < 26) return fail("the extensible format chunk is too short");
                // Replacing the code here lets the checks below treat extensible files like plain
                // ones.
                f.format = ReadU16(body + 24);  // first two bytes of the sub-format GUID
            }
            format = f;
        } else if (id == "data") {
            data = std::span<const uint8_t>(body, size);
            haveData = true;
        }
        // Chunks are padded to an even length: a body of 5 bytes moves pos by 14. When the padding
        // byte is missing at the end, pos lands one past the size and the loop stops.
        pos += 8 + size + (size & 1);
    }
    if (!format) return fail("no format chunk");
    if (!haveData) return fail("no data chunk");

    const WavFormat& f = *format;
    if (f.channels != 1 && f.channels != 2)
        return fail(fmt::format("{} channels (only mono and stereo are supported)", f.channels));
    const bool pcm16 = f.format == kFormatPcm && f.bits == 16;
    const bool float32 = f.format == kFormatFloat && f.bits == 32;
    if (!pcm16 && !float32)
        return fail(fmt::format("unsupported sample format {} with {} bits (use 16-bit PCM or 32-bit float)", f.format, f.bits));
    // A rate too large for int turned negative in the cast above and is caught by the lower bound.
    if (f.rate < kMinRate || f.rate > kMaxRate) return fail(fmt::format("sample rate {} Hz is out of range", f.rate));
    // 16-bit stereo must have 4-byte blocks. This also rules out a zero blockAlign before the
    // division below and keeps the sample reads inside data.
    if (f.blockAlign != f.channels * f.bits / 8)
        return fail(fmt::format("block size {} does not match {} channels of {} bits", f.blockAlign, f.channels, f.bits));

    // A partial last frame is dropped: 10 bytes of 16-bit stereo give 2 frames and leave 2 bytes
    // unused.
    const size_t frames = data.size() / static_cast<size_t>(f.blockAlign);
    if (frames == 0) return fail("no samples");
    std::vector<float> samples(frames * static_cast<size_t>(f.channels));
    for (size_t i = 0; i < samples.size(); ++i) {
        if (pcm16) {
            // Dividing by the same 32768 that ToPcm multiplies by is exact in float, so a 16-bit
            // file at 48000 Hz keeps its sample values unchanged.
            samples[i] = static_cast<float>(static_cast<int16_t>(ReadU16(data.data() + i * 2))) / 32768.0f;
        } else {
            const uint32_t bits = ReadU32(data.data() + i * 4);
            // Copies the bit pattern instead of converting the number. A NaN passes through here,
            // and through Resample into the frames blended from it, until Create silences it.
            std::memcpy(&samples[i], &bits, sizeof(float));
        }
    }
    if (f.rate != frequency) samples = Resample(samples, f.channels, f.rate);
    return Create(std::move(name), std::move(samples), f.channels);
}

bool AudioClip::WriteWav(const std::string& path) const {
    const uint32_t dataBytes = static_cast<uint32_t>(samples_.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutId(out, "RIFF");
    // The RIFF size counts what follows it: 4 for WAVE, 24 for the format chunk and 8 for the data
    // header, plus the samples.
    PutU32(out, 36 + dataBytes);
    PutId(out, "WAVE");
    PutId(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, kFormatPcm);
    PutU16(out, static_cast<uint16_t>(channels_));
    PutU32(out, frequency);
    // Bytes per second: 192000 for stereo.
    PutU32(out, static_cast<uint32_t>(frequency * channels_ * 2));
    PutU16(out, static_cast<uint16_t>(channels_ * 2));
    PutU16(out, 16);
    PutId(out, "data");
    // Two bytes per sample make this even, so no padding byte is needed.
    PutU32(out, dataBytes);
    for (int16_t s : samples_) PutU16(out, static_cast<uint16_t>(s));
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A failed open also shows up here, because it leaves the stream in a failed state.
    if (!file) {
        LogError(fmt::format("AudioClip: cannot write {}", path));
        return false;
    }
    return true;
}

}  // namespace engine

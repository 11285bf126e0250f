#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Sound data: mono or stereo samples at the mixer's rate, interleaved for stereo, kept as 16-bit
// values (half the memory of floats, and what the speakers get). Clips are immutable once made
// and shared between sources (the mixer reads them on its thread).
class AudioClip {
public:
    static constexpr int frequency = 48000;

    // Samples from -1 to 1 (beyond is clipped, non-finite ones become silence); the channel count
    // must be 1 or 2 and the sample count a whole number of frames. Answers nullptr (and logs)
    // otherwise.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int channels);
    // RIFF/WAVE with 16-bit PCM or 32-bit float samples, mono or stereo; other rates are resampled
    // to 48 kHz. Answers nullptr and logs an error naming the file when it cannot be read.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
    static std::shared_ptr<AudioClip> FromWavBytes(std::string name, std::span<const uint8_t> bytes);

    // Writes 16-bit PCM at 48 kHz. False (and an error in the log) when the file cannot be written.
    bool WriteWav(const std::string& path) const;

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int64_t frameCount() const { return static_cast<int64_t>(samples_.size()) / channels_; }
    float length() const { return static_cast<float>(frameCount()) / frequency; }
    // The samples as floats from -1 to 1 (a copy).
    std::vector<float> samples() const;
    // The stored samples: value / 32768 is the sample.
    const std::vector<int16_t>& pcm() const { return samples_; }
    static constexpr float pcmScale = 1.0f / 32768.0f;

private:
    AudioClip(std::string name, std::vector<int16_t> samples, int channels);

public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

private:

    std::string name_;
    std::vector<int16_t> samples_;
    int channels_;
};

}  // namespace engine

#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Sound data: mono or stereo float samples at the mixer's rate, interleaved for stereo.
// Clips are immutable once made and shared between sources (the mixer reads them on its thread).
class AudioClip {
public:
    static constexpr int frequency = 48000;

    // Non-finite samples become silence; the channel count must be 1 or 2 and the sample count a
    // whole number of frames. Answers nullptr (and logs) otherwise.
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
    const std::vector<float>& samples() const { return samples_; }

private:
    AudioClip(std::string name, std::vector<float> samples, int channels);

public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

private:

    std::string name_;
    std::vector<float> samples_;
    int channels_;
};

}  // namespace engine

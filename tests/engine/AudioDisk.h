#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"

namespace audio_testing {

// Opens the audio system on SDL's disk driver, which writes the mixed output as raw float32 stereo
// to a file, about ninety times faster than real time.
class DiskAudio {
public:
    DiskAudio() {
        static int counter = 0;
        path_ = testing::TempDir() + "quobble-audio-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".raw";
        Set("SDL_AUDIODRIVER", "disk");
        Set("SDL_DISKAUDIOFILE", path_.c_str());
        Set("SDL_DISKAUDIODELAY", "0");
        opened_ = engine::AudioSystem::Instance().OpenDevice();
    }
    ~DiskAudio() {
        engine::AudioSystem::Instance().CloseDevice();
        std::remove(path_.c_str());
        for (auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    DiskAudio(const DiskAudio&) = delete;
    DiskAudio& operator=(const DiskAudio&) = delete;

    bool opened() const { return opened_; }

    // Lets the device mix `seconds` more of output.
    void Mix(double seconds) const {
        auto& audio = engine::AudioSystem::Instance();
        const uint64_t until = audio.mixedFrames() + static_cast<uint64_t>(seconds * engine::AudioClip::frequency);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (audio.mixedFrames() < until && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_GE(audio.mixedFrames(), until) << "the disk device stopped mixing";
    }

    // Closes the device and answers everything it wrote, interleaved left/right.
    std::vector<float> Finish() {
        engine::AudioSystem::Instance().CloseDevice();
        std::ifstream file(path_, std::ios::binary | std::ios::ate);
        if (!file) return {};
        std::vector<float> samples(static_cast<size_t>(file.tellg()) / sizeof(float));
        file.seekg(0);
        file.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
        return samples;
    }

private:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name, value, 1);
    }

    std::string path_;
    bool opened_ = false;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A sine tone with no fade at either end, so that its start can be found to the frame.
inline std::shared_ptr<engine::AudioClip> Tone(float hz, float seconds, float amplitude = 0.5f) {
    const int frames = static_cast<int>(seconds * engine::AudioClip::frequency);
    std::vector<float> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        samples[i] = amplitude * std::sin(2.0 * M_PI * hz * i / engine::AudioClip::frequency);
    return engine::AudioClip::Create("tone", std::move(samples), 1);
}

// One channel of an interleaved stereo capture.
inline std::vector<float> Channel(const std::vector<float>& stereo, int channel) {
    std::vector<float> out(stereo.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = stereo[2 * i + channel];
    return out;
}

// First frame at or after `from` whose level exceeds `threshold`; -1 when there is none.
inline long Onset(const std::vector<float>& signal, float threshold, long from = 0) {
    for (size_t i = static_cast<size_t>(std::max(0L, from)); i < signal.size(); ++i)
        if (std::fabs(signal[i]) > threshold) return static_cast<long>(i);
    return -1;
}

inline float Peak(const std::vector<float>& signal, long from, long count) {
    float peak = 0.0f;
    for (long i = from; i < from + count && i < static_cast<long>(signal.size()); ++i)
        peak = std::max(peak, std::fabs(signal[i]));
    return peak;
}

// Frequency from the first to the last rising zero crossing of a window, with sub-frame timing.
inline double Frequency(const std::vector<float>& signal, long from, long count) {
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (long i = from + 1; i < from + count && i < static_cast<long>(signal.size()); ++i) {
        const float a = signal[i - 1], b = signal[i];
        if (a < 0.0f && b >= 0.0f) {
            const double at = static_cast<double>(i - 1) + a / (a - b);
            if (first < 0.0) first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 2) return 0.0;
    return (crossings - 1) * engine::AudioClip::frequency / (last - first);
}

}  // namespace audio_testing

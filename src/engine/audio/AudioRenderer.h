#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace engine {

class AudioClip;

// The mixer's audio-thread half: voices in fixed slots, driven by batches of commands from the main
// thread. Render() runs in the device callback and never allocates, frees or waits: it takes the
// pending batch only if the lock is free at that instant, and clip data stays alive on the main
// thread until the voice's slot reports that it has ended.
class AudioRenderer {
public:
    static constexpr int maxVoices = 64;
    static constexpr int channels = 2;
    static constexpr int stopFadeFrames = 240;  // 5 ms, so a stopped sound does not click

    struct Command {
        enum class Kind : uint8_t { Start, Stop, Update };
        Kind kind = Kind::Start;
        uint8_t slot = 0;
        uint8_t group = 0;
        bool loop = false;
        uint32_t serial = 0;             // names the voice; a command for an older voice is ignored
        const AudioClip* clip = nullptr; // Start
        int64_t delayFrames = 0;         // Start
        float gain = 1.0f;               // Start, Update: source volume times one-shot scale
        float pitch = 1.0f;              // Start, Update
    };

    AudioRenderer();

    // Main thread. Appends the commands to the pending batch (a batch is applied as a whole at the
    // start of a callback) and empties `commands`.
    void Submit(std::vector<Command>& commands);
    void SetGroupGain(int group, float gain) { groupGain_[group].store(gain, std::memory_order_relaxed); }
    // The serial of the last voice that ended in a slot.
    uint32_t EndedSerial(int slot) const { return ended_[slot].load(std::memory_order_acquire); }
    uint64_t renderedFrames() const { return rendered_.load(std::memory_order_acquire); }
    // Drops every voice and pending command. Only while no callback can run.
    void Reset();

    // Audio thread: mixes `frames` interleaved stereo float frames into `out`, overwriting it.
    void Render(float* out, int frames);

private:
    struct Voice {
        bool active = false;
        uint32_t serial = 0;
        const int16_t* data = nullptr;
        int64_t frames = 0;
        int clipChannels = 1;
        double cursor = 0.0;
        float pitch = 1.0f;
        int64_t delayFrames = 0;
        bool loop = false;
        int group = 0;
        float gain = 1.0f;         // without the group's gain
        float appliedGain = 0.0f;  // including it, as reached at the end of the last buffer
        int fadeLeft = -1;         // frames of the stop fade left; -1 while not stopping
    };

    void Apply(const Command& command);
    void MixVoice(Voice& voice, int slot, float* out, int frames);
    void End(Voice& voice, int slot);

    std::mutex mutex_;
    std::vector<Command> pending_;  // guarded by mutex_
    std::vector<Command> inbox_;    // audio thread only
    std::array<std::atomic<float>, AudioMixer::maxGroups> groupGain_;
    std::array<std::atomic<uint32_t>, maxVoices> ended_;
    std::atomic<uint64_t> rendered_{0};
    std::array<Voice, maxVoices> voices_;
};

}  // namespace engine

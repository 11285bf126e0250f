#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

class AudioClip;
class AudioSource;

// The mixer's main-thread half. It keeps what every source is playing, advances it on the frame
// clock's unscaled time, and, when a device is open, sends each frame's starts, stops and changes
// to the renderer on SDL's audio callback (float32 stereo, 48 kHz). Without a device it runs silent
// and answers isPlaying and time just the same.
class AudioSystem : public EngineSystem {
public:
    static constexpr float minPitch = 0.01f;
    static constexpr float maxPitch = 3.0f;

    // Made on first use and registered with the engine; silent until OpenDevice().
    static AudioSystem& Instance();
    static bool Exists();

    // Opens the default audio device. False, with a warning, when there is none: sound stays off.
    bool OpenDevice();
    void CloseDevice();
    bool hasDevice() const { return device_ != 0; }
    // While the game is out of sight the device stops asking for sound; it goes on where it was.
    void SetDevicePaused(bool paused);
    uint64_t mixedFrames() const { return renderer_.renderedFrames(); }

    AudioMixer& mixer() { return mixer_; }

    // AudioSource's operations.
    void Play(AudioSource& source, const std::shared_ptr<const AudioClip>& clip, float delay, float volumeScale,
              bool oneShot);
    void Stop(const AudioSource& source);
    bool IsPlaying(const AudioSource& source) const;
    float PlaybackTime(const AudioSource& source) const;

    // Start of the frame: playback advances by the frame's time.
    void ProcessInput() override;
    // After the frame's updates: follow the sources' changes and hand the frame's commands over.
    void Render() override;

private:
    struct Voice {
        ObjectId source;
        Ref<AudioSource> sourceRef;
        std::shared_ptr<const AudioClip> clip;  // held until the renderer is done with it
        uint32_t serial = 0;
        bool playing = false;
        bool oneShot = false;
        bool onDevice = false;
        int group = 0;
        float volumeScale = 1.0f;
        double delay = 0.0;     // seconds before it sounds
        double position = 0.0;  // seconds into the clip
        int64_t startFrame = 0;
        float gain = 1.0f;  // as last sent
        float pitch = 1.0f;
        bool loop = false;
    };

    AudioSystem() = default;
    bool Finished(int slot) const;
    int FreeSlot();
    void StopVoice(int slot);

    AudioMixer mixer_;
    AudioRenderer renderer_;
    uint32_t device_ = 0;  // SDL's device id; 0 while silent
    std::array<Voice, AudioRenderer::maxVoices> voices_;
    std::vector<AudioRenderer::Command> commands_;
    uint32_t nextSerial_ = 0;
    std::vector<std::string> missingGroups_;
};

}  // namespace engine

#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;

// Plays clips through a mixer group. Pitch is playback speed (by resampling: 2 is an octave up and
// half the length). Playback state follows the frame clock's unscaled time whether or not there is
// an audio device, so the game behaves the same with sound off.
class AudioSource : public Cloneable<AudioSource> {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;  // 0 to 1
    float pitch = 1.0f;   // 0.01 to 3
    bool loop = false;
    bool playOnAwake = true;
    std::string outputAudioMixerGroup = "Master";  // taken when a sound starts

    // Starts `clip` from the beginning, replacing what Play started before (one-shots go on).
    void Play();
    // As Play, after `seconds`; isPlaying is true while it waits.
    void PlayDelayed(float seconds);
    // Plays a clip over whatever the source is playing, with the source's volume times `volumeScale`.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale = 1.0f);
    // Stops everything the source plays, one-shots included.
    void Stop();

    bool isPlaying() const;
    // Seconds into the clip that Play started (0 while waiting or stopped).
    float time() const;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine

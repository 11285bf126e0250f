/*
 * Passes every operation on to AudioSystem, which keeps all playback state and finds a source's
 * sounds by the source itself. The fields here are settings that AudioSystem reads when a sound
 * starts; volume, pitch and loop are followed while it plays too.
 */
#include "engine/audio/AudioSource.h"

#include <fmt/format.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void AudioSource::Play() { PlayDelayed(0.0f); }

void AudioSource::PlayDelayed(float seconds) {
    // Scale 1 leaves the source's volume as it is, and false marks the sound as no one-shot, so it
    // replaces the previous such sound.
    if (clip) AudioSystem::Instance().Play(*this, clip, seconds, 1.0f, false);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        LogWarning(fmt::format("AudioSource: PlayOneShot on \"{}\" without a clip", name()));
        return;
    }
    AudioSystem::Instance().Play(*this, oneShot, 0.0f, volumeScale, true);
}

void AudioSource::Stop() { AudioSystem::Instance().Stop(*this); }

bool AudioSource::isPlaying() const { return AudioSystem::Instance().IsPlaying(*this); }

float AudioSource::time() const { return AudioSystem::Instance().PlaybackTime(*this); }

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDestroy() {
    // Objects can go while the process shuts down; do not bring the system up just to stop nothing.
    if (AudioSystem::Exists()) AudioSystem::Instance().Stop(*this);
}

}  // namespace engine

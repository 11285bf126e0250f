#pragma once

namespace engine {
class AudioMixer;
}

namespace quobble {

// The game's mixer layout: "Music" and "Effects" under "Master", with the volumes the settings
// screen sets exposed as "MusicVolume" and "SoundsVolume" (and "MasterVolume"), in decibels.
void SetUpGameMixer(engine::AudioMixer& mixer);

}  // namespace quobble

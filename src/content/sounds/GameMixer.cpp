/*
 * Starts from an empty mixer, so repeated calls give the same layout; groups are added before the
 * parameters that refer to them.
 */
#include "content/sounds/GameMixer.h"

#include "engine/audio/AudioMixer.h"

namespace quobble {

void SetUpGameMixer(engine::AudioMixer& mixer) {
    mixer = engine::AudioMixer();
    mixer.AddGroup("Music", "Master");
    mixer.AddGroup("Effects", "Master");
    mixer.ExposeParameter("MasterVolume", "Master");
    mixer.ExposeParameter("MusicVolume", "Music");
    mixer.ExposeParameter("SoundsVolume", "Effects");
}

}  // namespace quobble

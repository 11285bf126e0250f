#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"

namespace quobble {

// A gentle 24-second stereo loop in C major at 80 beats a minute: pad, plucked arpeggio, bell
// melody, bass and a soft shaker.
std::shared_ptr<engine::AudioClip> MakeBackgroundMusic();

}  // namespace quobble

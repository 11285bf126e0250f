#pragma once
#include <memory>
#include <string_view>

namespace engine {
class AudioClip;
}

namespace quobble::PlaySounds {

// The play scene's sound effects by name ("boing", "launch", "stone", ... as SoundName writes
// them); nullptr for a name without a sound.
std::shared_ptr<const engine::AudioClip> Clip(std::string_view name);

}  // namespace quobble::PlaySounds

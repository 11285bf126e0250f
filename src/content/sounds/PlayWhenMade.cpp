/*
 * Asks for the clip on each update without waiting; once it exists, starts it and disables itself,
 * even with no source beside it.
 */
#include "content/sounds/PlayWhenMade.h"

#include "content/sounds/GameSounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace quobble {

void PlayWhenMade::Update() {
    auto clip = GameSounds::IfMade(sound);
    if (!clip) return;
    if (auto* source = GetComponent<engine::AudioSource>()) {
        source->clip = std::move(clip);
        source->Play();
    }
    SetEnabled(false);
}

}  // namespace quobble

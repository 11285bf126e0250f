#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "ui/SoundName.h"

namespace engine {
class AudioSource;
}

namespace quobble {

// The play scene's sound effects: one source per effect, played by name, plus fixed reactions to
// the game's channels (goal, round won, result, reset, launch).
class SoundsController : public engine::Component {
public:
    engine::Ref<engine::AudioSource> coinSound;
    engine::Ref<engine::AudioSource> boingSound;
    engine::Ref<engine::AudioSource> launchBallSound;
    engine::Ref<engine::AudioSource> winSound;
    engine::Ref<engine::AudioSource> lifeLose;
    engine::Ref<engine::AudioSource> loseSound;
    engine::Ref<engine::AudioSource> planeSound;
    engine::Ref<engine::AudioSource> tiktakSound;
    engine::Ref<engine::AudioSource> slideSound;
    engine::Ref<engine::AudioSource> levelUpSound;
    engine::Ref<engine::AudioSource> fireworksSound;
    engine::Ref<engine::AudioSource> stoneSound;

    // true starts the effect from the beginning, false stops it. Unknown names play the coin.
    void PlaySound(SoundName sound, bool play);
    void PlayResultSound(bool win);
    void PlayOnLaunchSound(glm::vec2 na);
    // The stone knock at a random pitch (1..2) and volume (0.8..1).
    void PlayStoneSound();

    // Subscribes to the flag channels, which the play scene's set-up renews on its first frame.
    void Start() override;
    int StartOrder() const override { return 10; }

private:
    engine::AudioSource* SourceOf(SoundName sound) const;
};

}  // namespace quobble

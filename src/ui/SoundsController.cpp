/*
 * Plays sound effects by two routes: PlaySound maps a name to its source and starts or stops it,
 * while Start ties game channels straight to sources. Both routes share the same sources, so
 * stopping an effect by name also silences one that a channel started. An unset source is skipped,
 * so a scene may leave effects out.
 */
#include "ui/SoundsController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "modes/GameModeBase.h"
#include "playfield/Controls.h"

namespace quobble {
namespace {

void PlayIfPresent(const engine::Ref<engine::AudioSource>& source) {
    if (auto* s = source.Get()) s->Play();
}

}  // namespace

void SoundsController::Start() {
    // The lambdas capture this object and not the source, so the source is looked up when the
    // event arrives.
    GameModeBase::OnPlayerHitEnd.Add(this, [this] { PlayIfPresent(fireworksSound); });
    GameModeBase::OnNextRound.Add(this, [this] { PlayIfPresent(winSound); });
    GameModeBase::OnLevelResult.Add(this, &SoundsController::PlayResultSound);
    Controls::OnReset.Add(this, [this] { PlayIfPresent(lifeLose); });
    Controls::OnLaunch.Add(this, &SoundsController::PlayOnLaunchSound);
}

engine::AudioSource* SoundsController::SourceOf(SoundName sound) const {
    switch (sound) {
        case SoundName::boing: return boingSound.Get();
        case SoundName::launch: return launchBallSound.Get();
        case SoundName::win: return winSound.Get();
        case SoundName::loseLife: return lifeLose.Get();
        case SoundName::loseGame: return loseSound.Get();
        case SoundName::plane: return planeSound.Get();
        case SoundName::tiktak: return tiktakSound.Get();
        case SoundName::slide: return slideSound.Get();
        case SoundName::levelUp: return levelUpSound.Get();
        case SoundName::fireworks: return fireworksSound.Get();
        // The coin shares the default branch, so a value outside the enum gives the coin's source.
        case SoundName::coin:
        default: return coinSound.Get();
    }
}

void SoundsController::PlaySound(SoundName sound, bool play) {
    engine::AudioSource* source = SourceOf(sound);
    if (!source) return;
    if (play) {
        source->Play();
    } else {
        source->Stop();
    }
}

// A won level plays the same source as a won round.
void SoundsController::PlayResultSound(bool win) { PlayIfPresent(win ? winSound : loseSound); }

void SoundsController::PlayOnLaunchSound(glm::vec2 /*na*/) { PlayIfPresent(launchBallSound); }

void SoundsController::PlayStoneSound() {
    engine::AudioSource* stone = stoneSound.Get();
    if (!stone) return;
    // Pitch and volume are drawn anew for every knock, so repeated hits do not sound identical.
    stone->pitch = engine::Random::Range(1.0f, 2.0f);
    stone->volume = engine::Random::Range(0.8f, 1.0f);
    stone->Play();
}

}  // namespace quobble

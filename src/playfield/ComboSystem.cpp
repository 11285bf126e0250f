/*
 * Shows the combo counter and plays the coin count-up. Two routines change the counter over time:
 * CoinsCheking counts a coin figure up and then raises it, while UpdateOnlyCombo, started when a
 * shot is given up, puts it back to 1. Both show the result through ShowCombo, which reads the
 * counter through _currentCombo, so limits and colour are applied in one place.
 */
#include "playfield/ComboSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "modes/GameModeBase.h"
#include "persistence/GameData.h"
#include "playfield/Controls.h"
#include "ui/SoundsController.h"

namespace quobble {
namespace {

constexpr const char* ComboPrefix = "Combo X";

engine::Animation* AnimationOf(engine::GameObject* object) {
    return object ? object->GetComponent<engine::Animation>() : nullptr;
}

}  // namespace

// Reading writes back: the clamped value replaces _combo, so the initial 0 becomes 1. The value is
// also the index into comboColors, so entry 0 is not used and the list needs one entry more than
// the highest combo.
int ComboSystem::_currentCombo() {
    _combo = std::clamp(_combo, 1, GameData::MaxCoinsCombo);
    engine::ui::Text* text = comboText.Get();
    if (text && _combo < static_cast<int>(comboColors.size()))
        text->color = comboColors[static_cast<size_t>(_combo)];
    else if (text)
        engine::LogError(fmt::format("ComboSystem: no colour for combo {}, comboColors has {} entries", _combo,
                                     comboColors.size()));
    return _combo;
}

void ComboSystem::Start() {
    GameModeBase::PauseTimersWithGame(*this);
    if (engine::GameObject* root = parentAnims.Get()) {
        GameModeBase::PauseClipsWithGame(root);
        for (engine::Transform* holder : root->transform().children())
            if (holder->childCount() > 0) GameModeBase::PauseClipsWithGame(&holder->GetChild(0)->gameObject());
    }
    Initialize();
}

void ComboSystem::Initialize() {
    GameModeBase::OnNextRound.Add(this, &ComboSystem::AddCoins);
    Controls::OnReset.Add(this, &ComboSystem::OnResetPlayer);
    if (engine::GameObject* root = parentAnims.Get()) root->SetActive(true);
}

// Both channels are static and outlive this component, so what Initialize added is taken off here.
void ComboSystem::OnDestroy() {
    GameModeBase::OnNextRound.Remove(this, &ComboSystem::AddCoins);
    Controls::OnReset.Remove(this, &ComboSystem::OnResetPlayer);
}

void ComboSystem::OnResetPlayer() {
    if (_currentCombo() > 1) StartRoutine(UpdateOnlyCombo());
}

// The per-round coin step: a won round changes nothing on the display.
void ComboSystem::AddCoins() {}

void ComboSystem::ShowCombo() {
    if (comboText) comboText->SetText(ComboPrefix + std::to_string(_currentCombo()));
}

void ComboSystem::PlayChildClip(int child, bool play) {
    engine::GameObject* root = parentAnims.Get();
    if (!root || root->transform().childCount() <= child) return;
    engine::Transform* holder = root->transform().GetChild(child);
    if (holder->childCount() == 0) return;
    if (engine::Animation* animation = AnimationOf(&holder->GetChild(0)->gameObject())) {
        if (play)
            animation->Play();
        else
            animation->Stop();
    }
}

engine::Routine ComboSystem::UpdateOnlyCombo() {
    if (engine::Animation* animation = AnimationOf(parentAnims.Get())) animation->Play("ComboOnly");
    co_await engine::Wait(0.6f);
    // The counter drops only after the wait, so the old number still shows while the clip starts.
    _combo = 1;
    ShowCombo();
    PlayChildClip(1, true);
}

engine::Routine ComboSystem::CoinsCheking(int startValue, int endValue) {
    if (engine::Animation* animation = AnimationOf(parentAnims.Get())) animation->Play();
    co_await engine::Wait(0.2f);
    PlayChildClip(0, true);
    if (soundsController) soundsController->PlaySound(SoundName::coin, true);
    float t = 0.0f;
    // t gains 2 a second, so the count lasts about half a second; from 10 to 15, t = 0.5 gives
    // 12.5 and shows 12.
    do {
        t += 2.0f * engine::Time::deltaTime;
        // Ties go to the even figure, as the coin counters elsewhere do.
        const float value = static_cast<float>(startValue) + static_cast<float>(endValue - startValue) * std::min(t, 1.0f);
        if (coinsTextInGame) coinsTextInGame->SetText(std::to_string(static_cast<int>(std::nearbyint(value))));
        co_await engine::EndOfFrame();
    } while (t < 1.0f);
    if (soundsController) soundsController->PlaySound(SoundName::coin, false);
    // A float holds every integer exactly only up to 16,777,216, so the final figure is written
    // from the integer itself.
    if (coinsTextInGame) coinsTextInGame->SetText(std::to_string(endValue));
    PlayChildClip(0, false);
    co_await engine::Wait(1.0f);
    // At the top value 5 this stores 6, and the read in ShowCombo clamps it back to 5.
    _combo = _currentCombo() + 1;
    ShowCombo();
    PlayChildClip(1, true);
}

}  // namespace quobble

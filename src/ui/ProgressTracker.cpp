#include "ui/ProgressTracker.h"

#include <string>

#include "core/CurrentGame.h"
#include "core/Game.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "modes/StoryMode.h"
#include "playfield/LevelManager.h"

namespace quobble {

void ProgressTracker::Awake() {
    if (Game::CurrentGame().LevelsSetData.size() < 2) return;
    // The Timer and Challenge modes add their set-up channels here when they come.
    StoryMode::OnModeSetup.Add(this, &ProgressTracker::Initialize);
    CurrentLevel = &Game::CurrentGame();
}

void ProgressTracker::Start() {
    if (CurrentLevel) WriteCounter(CurrentLevel->CurrentRound);
}

void ProgressTracker::Initialize() {
    StartRoutine(UpdateLevelText());
    LevelManager::OnLevelStartLoad.Add(this, &ProgressTracker::UpdateData);
    if (auto* text = ProgressText.Get()) text->gameObject().SetActive(true);
}

void ProgressTracker::UpdateData() { StartRoutine(UpdateLevelText()); }

engine::Routine ProgressTracker::UpdateLevelText() {
    if (auto* text = ProgressText.Get())
        if (auto* animation = text->GetComponent<engine::Animation>()) animation->Play();
    co_await engine::Wait(0.5f);
    if (auto* sound = SoundSource.Get()) sound->Play();
    WriteCounter(CurrentLevel->CurrentRound + 1);
    co_await engine::Wait(0.2f);
}

void ProgressTracker::WriteCounter(int round) {
    if (auto* text = ProgressText.Get())
        text->SetText(std::to_string(round) + "/" + std::to_string(CurrentLevel->LevelsSetData.size()));
}

}  // namespace quobble

/*
 * Keeps a "round/total" counter in step with the level. Waking subscribes to three mode set-up
 * channels, set-up then subscribes to level loads, and both paths end in one timed routine that
 * rewrites the text. CurrentLevel doubles as the switch: with fewer than two sets it stays null,
 * nothing is subscribed and nothing is written.
 */
#include "ui/ProgressTracker.h"

#include <string>

#include "core/CurrentGame.h"
#include "core/Game.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "modes/ChallengeMode.h"
#include "modes/GameModeBase.h"
#include "modes/StoryMode.h"
#include "modes/TimerMode.h"
#include "playfield/LevelManager.h"

namespace quobble {

void ProgressTracker::Awake() {
    if (Game::CurrentGame().LevelsSetData.size() < 2) return;
    StoryMode::OnModeSetup.Add(this, &ProgressTracker::Initialize);
    TimerMode::OnModeSetup.Add(this, &ProgressTracker::Initialize);
    ChallengeMode::OnModeSetup.Add(this, &ProgressTracker::Initialize);
    CurrentLevel = &Game::CurrentGame();
}

// The first frame shows the round index itself ("0/5"); every set that starts loading shows the
// round about to be played ("1/5").
void ProgressTracker::Start() { WriteCounter(0); }

void ProgressTracker::Initialize() {
    GameModeBase::PauseTimersWithGame(*this);
    if (auto* text = ProgressText.Get()) GameModeBase::PauseClipsWithGame(&text->gameObject());
    // Set-up runs one count itself, because the load channel is joined only afterwards.
    StartRoutine(UpdateLevelText());
    LevelManager::OnLevelStartLoad.Add(this, &ProgressTracker::UpdateData);
    if (auto* text = ProgressText.Get()) text->gameObject().SetActive(true);
}

void ProgressTracker::UpdateData() { StartRoutine(UpdateLevelText()); }

// The number changes half a second into the clip, together with the sound. CurrentRound is read
// after that wait: with five sets, 0 gives "1/5" and 4 gives "5/5".
engine::Routine ProgressTracker::UpdateLevelText() {
    if (auto* text = ProgressText.Get())
        if (auto* animation = text->GetComponent<engine::Animation>()) animation->Play();
    co_await engine::Wait(0.5f);
    if (auto* sound = SoundSource.Get()) sound->Play();
    WriteCounter(1);
    co_await engine::Wait(0.2f);
}

void ProgressTracker::WriteCounter(int offset) {
    if (!CurrentLevel) return;  // a one-set level keeps its counter hidden and unchanged
    if (auto* text = ProgressText.Get())
        text->SetText(std::to_string(CurrentLevel->CurrentRound + offset) + "/" +
                      std::to_string(CurrentLevel->LevelsSetData.size()));
}

}  // namespace quobble

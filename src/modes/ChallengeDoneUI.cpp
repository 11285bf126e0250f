/*
 * Opens the panel after a won challenge, pays the reward and counts it up on screen. Awake
 * subscribes only to the mode's set-up signal; Initialize then hooks the next-round signal, and
 * each of those runs OnLevelDone, which starts the counting routine. The click handlers play the
 * closing clip or load the home scene.
 */
#include "modes/ChallengeDoneUI.h"

#include <algorithm>
#include <string>

#include "core/CurrentGame.h"
#include "core/Game.h"
#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "modes/ChallengeMode.h"
#include "modes/GameModeBase.h"
#include "persistence/GameData.h"
#include "persistence/Storage.h"
#include "ui/LoadingScreen.h"

namespace quobble {
namespace {

constexpr int kHomeSceneIndex = 0;

// Accepts null, so callers can pass a Ref's result straight in and test only the returned clip
// player.
engine::Animation* AnimationOf(const engine::GameObject* object) {
    return object ? object->GetComponent<engine::Animation>() : nullptr;
}

}  // namespace

void ChallengeDoneUI::Awake() {
    // This has to be in place before the mode's StartLevel raises the signal; otherwise Initialize
    // does not run and the panel stays deaf to finished rounds.
    ChallengeMode::OnModeSetup.Add(this, &ChallengeDoneUI::Initialize);
    CurrentLevel = &Game::CurrentGame();
}

void ChallengeDoneUI::Initialize() {
    GameModeBase::OnNextRound.Add(this, &ChallengeDoneUI::OnLevelDone);
    // The panel's clips and its count wait behind a pop-up or an advertisement.
    GameModeBase::PauseTimersWithGame(*this);
    GameModeBase::PauseClipsWithGame(_challengeCompleted.Get());
    if (auto* coins = _coinsTextChallengeEnd.Get()) GameModeBase::PauseClipsWithGame(&coins->gameObject());
}

void ChallengeDoneUI::OnLevelDone() {
    if (auto* panel = _challengeCompleted.Get()) {
        panel->SetActive(true);
        if (auto* clips = AnimationOf(panel)) clips->Play();
    }
    // The panel counts these coins up, so they are paid with it.
    Game::Storage().InventoryStorage.Coins().Earn(GameData::RewardPerChallenge);
    // Only the display counts up: the whole reward was handed to Earn above, so stopping this
    // routine early does not change what is paid.
    StartRoutine(GiveChallengeCoins());
    // The round has already moved on: after the first challenge this reads 2.
    if (auto* number = _challengeNumberText.Get()) number->SetText(std::to_string(CurrentLevel->CurrentRound + 1));
}

engine::Routine ChallengeDoneUI::GiveChallengeCoins() {
    co_await engine::Wait(1.0f);
    engine::ui::Text* coins = _coinsTextChallengeEnd.Get();
    engine::Animation* pop = coins ? coins->GetComponent<engine::Animation>() : nullptr;
    if (pop) pop->Play();
    float t = 0.0f;
    do {
        // The cap makes the last pass write the exact reward and then ends the loop. With a reward
        // of 50, t = 0.5 shows 25; fractions of a coin are cut off.
        t = std::min(t + engine::Time::deltaTime, 1.0f);
        if (auto* text = _coinsTextChallengeEnd.Get())
            text->SetText(std::to_string(static_cast<int>(GameData::RewardPerChallenge * t)));
        co_await engine::EndOfFrame();
    } while (t < 1.0f);
    if (pop) pop->Stop();
    // Stop can interrupt the clip at any point, so the scale is put back to 1 explicitly.
    if (auto* text = _coinsTextChallengeEnd.Get()) text->transform().SetLocalScale(glm::vec3(1.0f));
}

void ChallengeDoneUI::OnClick_NextChallenge() {
    // Plays the closing clip and nothing more; the round was already advanced before the panel
    // opened.
    if (auto* clips = AnimationOf(_challengeCompleted.Get())) clips->Play("ChScreenOut");
}

void ChallengeDoneUI::OnClick_LoadHome() {
    LoadingScreen* loading = LoadingScreen::instance.Get();
    if (!loading) {
        engine::LogError("ChallengeDoneUI: no loading screen to take the player home");
        return;
    }
    loading->LoadScene(kHomeSceneIndex);
}

}  // namespace quobble

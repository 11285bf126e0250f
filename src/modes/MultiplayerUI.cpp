/*
 * Shows the round number as each set finishes loading and switches between that screen and a
 * seconds window. OnLevelDone counts on OnNextRound, which has to come before the new set finishes
 * loading for OnStartRound to show the right number: a count of 0 gives ROUND 1, and one completed
 * round gives ROUND 2.
 */
#include "modes/MultiplayerUI.h"

#include <cmath>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "modes/GameModeBase.h"
#include "modes/VersusMode.h"
#include "playfield/LevelManager.h"
#include "ui/LoadingScreen.h"

namespace quobble {

void MultiplayerUI::Awake() { VersusMode::OnModeSetup.Add(this, &MultiplayerUI::Initialize); }

void MultiplayerUI::Initialize() {
    GameModeBase::OnNextRound.Add(this, &MultiplayerUI::OnLevelDone);
    LevelManager::OnLevelFinishedLoading.Add(this, &MultiplayerUI::OnStartRound);
    GameModeBase::PauseClipsWithGame(roundScreen.Get());
}

void MultiplayerUI::OnLevelDone() { round += 1; }

void MultiplayerUI::OnStartRound() {
    if (auto* screen = roundScreen.Get()) {
        // OnStartTimer may have hidden the screen, so it is switched on before its clip plays.
        screen->SetActive(true);
        if (auto* animation = screen->GetComponent<engine::Animation>()) animation->Play();
    }
    if (auto* text = roundText.Get()) text->SetText("ROUND " + std::to_string(round + 1));
}

// A value of 2.5 shows as 2, while 3.5 shows as 4.
void MultiplayerUI::UpdateTimerText(float second) {
    // The default rounding mode rounds halves to even.
    if (auto* text = timerText.Get()) text->SetText(std::to_string(static_cast<long>(std::nearbyint(second))));
}

void MultiplayerUI::OnStartTimer() {
    if (auto* screen = roundScreen.Get()) screen->SetActive(false);
    if (auto* window = timerWindow.Get()) window->SetActive(true);
}

// The round screen is not brought back here; the next OnStartRound does that.
void MultiplayerUI::OnTimerDone() {
    if (auto* window = timerWindow.Get()) window->SetActive(false);
}

void MultiplayerUI::OnQuit() {
    // With no loading screen instance, quitting does nothing and the scene stays.
    if (auto* loading = LoadingScreen::instance.Get()) loading->LoadScene(HomeSceneIndex);
}

}  // namespace quobble

/*
 * Joins the level-load channel at Versus set-up and counts finished loads as rounds.
 */
#include "ui/RoundText.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "modes/VersusMode.h"
#include "playfield/LevelManager.h"

namespace quobble {

void RoundText::Awake() { VersusMode::OnModeSetup.Add(this, &RoundText::Initialize); }

void RoundText::Initialize() {
    LevelManager::OnLevelFinishedLoading.Add(this, &RoundText::UpdateRound);
    if (auto* widget = text.Get()) {
        widget->gameObject().SetActive(true);
        // currentRound stays 0 here: the first finished load raises it to 1 and writes the same
        // text, the second writes "Round 2".
        widget->SetText("Round 1");
    }
}

void RoundText::UpdateRound() {
    ++currentRound;
    if (auto* widget = text.Get()) widget->SetText("Round " + std::to_string(currentRound));
}

}  // namespace quobble

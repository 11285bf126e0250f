/*
 * Runs the paid-continue countdown as a routine that a click can cut short. Offer starts it, and
 * running out ends in OnNotContinue, just as declining does. A successful payment stops the
 * routine and hides the window instead. The price and the continue count are fields, so they carry
 * over from one offer to the next.
 */
#include "ui/ContinuePayingUI.h"

#include <string>

#include "core/Game.h"
#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "modes/GameModeBase.h"
#include "persistence/Storage.h"
#include "ui/SoundsController.h"

namespace quobble {

void ContinuePayingUI::Offer() { StartRoutine(ContinueCountdown()); }

engine::Routine ContinuePayingUI::ContinueCountdown() {
    if (auto* window = continueWindow.Get()) window->SetActive(true);
    PlayTick(true);
    // Builds on the last price, with the count raised only afterwards: 100 * 1 = 100, then 100 * 2
    // = 200, then 200 * 3 = 600.
    continueCost *= currentContinues;
    currentContinues += 1;
    if (auto* text = continueCostText.Get()) text->SetText(std::to_string(continueCost));
    // Nine steps of 0.75 s give 6.75 s to decide, while the bar shrinks from 0.9 to 0.1.
    for (int i = 9; i > 0; --i) {
        if (auto* text = continueTextAndCounter.Get()) text->SetText("Continue.." + std::to_string(i));
        if (auto* slider = continueSlider.Get()) {
            slider->SetSize(static_cast<float>(i) / 10.0f);
            if (auto* animation = slider->GetComponent<engine::Animation>()) animation->Play();
        }
        co_await engine::Wait(0.75f);
    }
    OnNotContinue();
}

void ContinuePayingUI::OnClick_Pay(bool pay) {
    auto& coins = Game::Storage().InventoryStorage.Coins();
    // Paid from the balance the player sees; too few coins refuse (with Spend's warning) and the
    // countdown goes on, so the window never stays open with nothing running.
    if (pay && !coins.Spend(continueCost)) return;
    startingCoins = coins.Value();
    PlayTick(false);
    // Has to come before OnNotContinue: a countdown left running would reach its end and raise the
    // lost level a second time.
    StopAllRoutines();
    if (!pay) {
        OnNotContinue();
        return;
    }
    if (auto* window = continueWindow.Get()) window->SetActive(false);
}

void ContinuePayingUI::OnNotContinue() {
    PlayTick(false);
    if (auto* window = continueWindow.Get())
        if (window->transform().childCount() > 0)
            if (auto* animation = window->transform().GetChild(0)->gameObject().GetComponent<engine::Animation>())
                animation->Play(WindowOutClip);
    GameModeBase::OnLevelResult.Raise(false);
}

void ContinuePayingUI::PlayTick(bool play) {
    if (auto* sounds = soundsController.Get()) sounds->PlaySound(SoundName::tiktak, play);
}

}  // namespace quobble

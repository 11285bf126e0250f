#include "ui/CurrencyViewer.h"

#include <cmath>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"

namespace quobble {

namespace {
constexpr int CountUpSteps = 10;  // one value every 0.1 s
}

void CurrencyViewer::Start() { DisplayClaimedAmount(); }

void CurrencyViewer::DisplayClaimedAmount() { Show(CurrentAmount() - UnclaimedAmount()); }

void CurrencyViewer::ClaimUnclaimedAmount() {
    if (UnclaimedAmount() > 0) StartRoutine(CountUp());
}

void CurrencyViewer::Show(int amount) {
    if (auto* text = displayText.Get()) text->SetText(std::to_string(amount));
}

engine::Routine CurrencyViewer::CountUp() {
    _isPerformingAnimations = true;
    co_await engine::Wait(0.5f);
    if (auto* animation = receiveAnimation.Get()) animation->Play();
    co_await engine::Wait(0.5f);

    if (auto* sound = recieveSound.Get()) sound->Play();
    const int initialAmount = CurrentAmount() - UnclaimedAmount();
    const int finalAmount = CurrentAmount();
    // Counted in whole steps so that the last value shown is exactly the balance.
    for (int step = 1; step <= CountUpSteps; ++step) {
        // Divided last, so that a value half-way between two integers is exactly a half; nearbyint
        // rounds halves to even.
        const double shown = initialAmount + static_cast<double>(finalAmount - initialAmount) * step / CountUpSteps;
        Show(static_cast<int>(std::nearbyint(shown)));
        co_await engine::Wait(0.1f);
    }

    if (auto* sound = recieveSound.Get()) sound->Stop();
    _isPerformingAnimations = false;
    ClaimAmount();
}

}  // namespace quobble

#pragma once
#include "engine/core/Object.h"
#include "ui/HudElement.h"

namespace quobble {

class CoinsAnimator;
class CurrencyViewer;

// The home screen's bar with the coin balance.
class TopBar : public HudElement {
public:
    engine::Ref<CurrencyViewer> coinsViewer;
    engine::Ref<CoinsAnimator> coinsAnimator;  // may be absent

    // Counts the coin display up to the coins earned since it was last shown, while the coin fly
    // brings those coins into the counter.
    void UpdateCurrencies();
};

}  // namespace quobble

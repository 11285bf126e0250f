#pragma once
#include "engine/core/Object.h"
#include "ui/HudElement.h"

namespace quobble {

class CurrencyViewer;

// The home screen's bar with the coin balance.
class TopBar : public HudElement {
public:
    engine::Ref<CurrencyViewer> coinsViewer;

    // Counts the coin display up to the coins earned since it was last shown.
    void UpdateCurrencies();
};

}  // namespace quobble

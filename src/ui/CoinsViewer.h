#pragma once
#include "ui/CurrencyViewer.h"

namespace quobble {

// The coin balance of the saved inventory.
class CoinsViewer : public CurrencyViewer {
public:
    int CurrentAmount() const override;
    int UnclaimedAmount() const override;
    void ClaimAmount() override;
};

}  // namespace quobble

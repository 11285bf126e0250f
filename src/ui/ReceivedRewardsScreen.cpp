/*
 * Fills in a reward notice, opens it, and on the button runs the caller's stored action before
 * closing.
 */
#include "ui/ReceivedRewardsScreen.h"

#include "engine/ui/Text.h"

namespace quobble {

void ReceivedRewardsScreen::SetupScreen(const std::string& mensaje, int amount, std::function<void()> onClick) {
    if (auto* text = DescriptionText.Get()) text->SetText(mensaje);
    if (auto* text = currencyAmountText.Get()) text->SetText(std::to_string(amount));
    onClickAction = std::move(onClick);
    _amount = amount;
    Open();
}

void ReceivedRewardsScreen::OnClick() {
    // Calling an empty std::function would throw.
    if (onClickAction) onClickAction();
    Close();
}

}  // namespace quobble

#pragma once
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "ui/BasePopup.h"

namespace quobble {

// A reward notice: a message, an amount and an action for its button.
class ReceivedRewardsScreen : public BasePopup {
public:
    engine::Ref<engine::ui::Text> currencyAmountText;

    // onClick may be empty.
    void SetupScreen(const std::string& mensaje, int amount, std::function<void()> onClick);
    void OnClick() override;

    int amount() const { return _amount; }

private:
    std::function<void()> onClickAction;
    int _amount = 0;
};

}  // namespace quobble

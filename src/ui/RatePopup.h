#pragma once
#include "ui/BasePopup.h"

namespace quobble {

// Asks the player to rate the game; confirming opens the game's store page.
class RatePopup : public BasePopup {
public:
    void OnClick() override;
};

}  // namespace quobble

#include "ui/TopBar.h"

#include "engine/core/Log.h"
#include "ui/CoinsAnimator.h"
#include "ui/CurrencyViewer.h"

namespace quobble {

void TopBar::UpdateCurrencies() {
    CurrencyViewer* viewer = coinsViewer.Get();
    if (!viewer) {
        engine::LogError("TopBar: there is no coins viewer to update");
        return;
    }
    // Read before the count-up, which marks the coins as seen when it ends.
    const int earned = viewer->UnclaimedAmount();
    if (CoinsAnimator* fly = coinsAnimator.Get(); fly && earned > 0) fly->DoAnimation(earned);
    viewer->ClaimUnclaimedAmount();
}

}  // namespace quobble

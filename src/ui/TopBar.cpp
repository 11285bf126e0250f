#include "ui/TopBar.h"

#include "engine/core/Log.h"
#include "ui/CurrencyViewer.h"

namespace quobble {

void TopBar::UpdateCurrencies() {
    CurrencyViewer* viewer = coinsViewer.Get();
    if (!viewer) {
        engine::LogError("TopBar: there is no coins viewer to update");
        return;
    }
    viewer->ClaimUnclaimedAmount();
}

}  // namespace quobble

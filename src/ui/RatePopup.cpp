/*
 * Confirming runs the base click handling, opens the store page, then closes.
 */
#include "ui/RatePopup.h"

#include "common/BuildSettings.h"
#include "ui/OpenLink.h"

namespace quobble {

void RatePopup::OnClick() {
    BasePopup::OnClick();
    OpenPage(BuildSettings::StoreUrl());
    Close();
}

}  // namespace quobble

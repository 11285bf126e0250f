#include "ui/RatePopup.h"

#include "common/BuildSettings.h"
#include "common/UrlOpener.h"

namespace quobble {

void RatePopup::OnClick() {
    BasePopup::OnClick();
    UrlOpener::Shared().Open(BuildSettings::StoreUrl());
    Close();
}

}  // namespace quobble

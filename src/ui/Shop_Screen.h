#pragma once
#include "ui/BasePopup.h"

namespace quobble {

// The shop: opens and closes as any pop-up, nothing is sold yet.
class Shop_Screen : public BasePopup {};

}  // namespace quobble

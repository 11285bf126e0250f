#pragma once
#include "engine/core/Component.h"

namespace quobble {

// Base of the HUD elements a scene's UiManager lists (the home screen's top bar, for one).
class HudElement : public engine::Component {};

}  // namespace quobble

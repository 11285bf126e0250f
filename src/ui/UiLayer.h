#pragma once
#include "engine/core/Component.h"

namespace quobble {

// Marks the object under which a list of UI elements lives.
class UiLayer : public engine::Component {};

}  // namespace quobble

#pragma once
#include "engine/core/Component.h"

namespace quobble {

// Marks a button that opens a web page or a mail; the button's own listener does the opening.
class LinkButton : public engine::Component {};

}  // namespace quobble

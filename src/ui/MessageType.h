#pragma once
#include <cstdint>

namespace quobble {

// The presets of the message pop-up.
enum class MessageType : int32_t { quit = 0, restart = 1, shop = 2, sorryRate = 3, mapDone = 4, mapLocked = 5, none = 6 };

}  // namespace quobble

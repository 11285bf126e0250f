#pragma once
#include <string>

#include "engine/core/Component.h"

namespace quobble {

// Gives the audio source beside it a game sound once the background thread has made it, and
// plays it then: the music, the longest to make, need not hold up the first screen.
class PlayWhenMade : public engine::Component {
public:
    std::string sound;

    void Update() override;
};

}  // namespace quobble

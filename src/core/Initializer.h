#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace quobble {

struct GameDefinition;

// Placed in the first scene that runs: hands the definition data to the game hub at its creation.
class Initializer : public engine::Component {
public:
    std::shared_ptr<const GameDefinition> gameDefinition;

    void Awake() override;
};

}  // namespace quobble

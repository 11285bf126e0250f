#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class TextMesh;
}

namespace quobble {

// The plane banner: greets the player with the level's game mode, once, on its first frame.
class AvionUI : public engine::Component {
public:
    engine::Ref<engine::TextMesh> Content;

    void Start() override;
};

}  // namespace quobble

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Text;
}

namespace quobble {

// The round number of a Versus level ("Round 2").
class RoundText : public engine::Component {
public:
    engine::Ref<engine::ui::Text> text;  // hidden until set-up
    int currentRound = 0;

    void Initialize();
    void UpdateRound();

    void Awake() override;
};

}  // namespace quobble

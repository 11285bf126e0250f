#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
}
namespace engine::ui {
class Text;
}

namespace quobble {

class CurrentGame;

// The round counter of a multi-round level ("1/5"), with a clip and a sound each time a level set
// starts loading. A one-set level shows nothing.
class ProgressTracker : public engine::Component {
public:
    engine::Ref<engine::ui::Text> ProgressText;  // its object carries the counter's clip; hidden until set-up
    engine::Ref<engine::AudioSource> SoundSource;

    void Initialize();
    void UpdateData();

    void Awake() override;
    void Start() override;

private:
    engine::Routine UpdateLevelText();
    void WriteCounter(int offset);  // CurrentRound + offset, "/", the number of sets

    CurrentGame* CurrentLevel = nullptr;  // the hub's record; null for a one-set level
};

}  // namespace quobble

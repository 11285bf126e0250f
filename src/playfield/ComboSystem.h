#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Color.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
}

namespace quobble {

class SoundsController;

// The combo display: "Combo X" and a counter from 1 to 5 in the counter's colour, with its texts as
// the template lays them out. A coin count-up animates the figure and then raises the counter;
// giving up a shot drops it back to 1.
class ComboSystem : public engine::Component {
public:
    std::vector<engine::Color> comboColors;  // entries 1 to 5 are used
    int _combo = 0;
    // Its animation, and the ones of its child 0's child 0 (the score) and child 1's child 0 (the
    // counter), play the display's clips.
    engine::Ref<engine::GameObject> parentAnims;
    engine::Ref<engine::ui::Text> comboText;
    engine::Ref<engine::ui::Text> coinsTextInGame;
    engine::Ref<SoundsController> soundsController;  // may be absent: the count-up runs silent

    // The counter kept within 1..5; colours the combo text by it.
    int _currentCombo();
    void SetCurrentCombo(int value) { _combo = value; }

    void Initialize();
    void OnResetPlayer();
    // Listens to the round channel and does nothing.
    void AddCoins();

    engine::Routine CoinsCheking(int startValue, int endValue);
    engine::Routine UpdateOnlyCombo();

    void Start() override;
    void OnDestroy() override;

private:
    void ShowCombo();
    void PlayChildClip(int child, bool play);
};

}  // namespace quobble

#pragma once
#include <optional>
#include <string_view>

#include "engine/core/Object.h"
#include "ui/BasePopup.h"

namespace engine::ui {
class Toggle;
class InputField;
}  // namespace engine::ui

namespace quobble {

// The debug pop-up: cheats for progress, board and pieces. Confirming applies the filled fields in
// a fixed order and reloads the home scene directly (without the loading screen).
class Testing_Screen : public BasePopup {
public:
    engine::Ref<engine::ui::Toggle> progressReset;           // delete every saved value first
    engine::Ref<engine::ui::InputField> levelSetField;       // level to set
    engine::Ref<engine::ui::InputField> boardField;          // board to set
    engine::Ref<engine::ui::InputField> placedPiecesField;   // pieces to give and place
    engine::Ref<engine::ui::InputField> unplacedPiecesField; // pieces to give

    void OnClick() override;

private:
    // The field's number, or nothing when it is empty; a text that is no number (or below 0) is
    // reported and treated as empty, so a typo changes nothing.
    static std::optional<int> ReadField(const engine::Ref<engine::ui::InputField>& field, std::string_view what);
    static void GivePieces(int amount);
};

}  // namespace quobble

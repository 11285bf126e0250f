/*
 * Turns what was typed into the cheat pop-up into calls on the game's storage. OnClick reads each
 * field through ReadField, and a field without a valid number skips its own step while the others
 * still run. The order matters: the reset comes first because it would wipe values set before it,
 * and the board is set before GivePieces, which takes size and order from the board that is
 * current at that moment.
 */
#include "ui/Testing_Screen.h"

#include <fmt/format.h>

#include <charconv>
#include <string>

#include "common/PreferenceStore.h"
#include "core/Boards.h"
#include "core/Game.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "persistence/Storage.h"
#include "ui/LoadingScreen.h"

namespace quobble {

std::optional<int> Testing_Screen::ReadField(const engine::Ref<engine::ui::InputField>& field, std::string_view what) {
    const engine::ui::InputField* input = field.Get();
    if (!input || input->text().empty()) return std::nullopt;
    const std::string& text = input->text();
    int value = 0;
    // from_chars stops at the first character that is no digit, so the end must be reached as
    // well: "12a" yields 12 but leaves the "a", and is refused. A number too large for int comes
    // back as an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) {
        engine::LogWarning(fmt::format("Testing_Screen: \"{}\" is no {} (a whole number from 0), left unchanged", text, what));
        return std::nullopt;
    }
    return value;
}

void Testing_Screen::GivePieces(int amount) {
    const BoardsData* board = Game::CurrentBoardData();
    if (!board) {
        engine::LogError("Testing_Screen: there is no current board to give pieces of");
        return;
    }
    Game::Storage().BoardsStorage.GivePuzzlePieceRewards(amount, board->boardwidth, board->boardheight, board->piecesorder);
}

void Testing_Screen::OnClick() {
    BasePopup::OnClick();
    auto& storage = Game::Storage();
    if (const auto* reset = progressReset.Get(); reset && reset->isOn()) {
        PreferenceStore::Shared().DeleteAll();
        storage.CheatReset();
    }
    if (const auto level = ReadField(levelSetField, "level")) storage.ProgressStorage.CheatSetLevel(*level);
    if (const auto board = ReadField(boardField, "board")) storage.BoardsStorage.CheatSetBoard(*board);
    if (const auto placed = ReadField(placedPiecesField, "number of pieces")) {
        GivePieces(*placed);
        storage.BoardsStorage.CheatSetPlacedPieces();
    }
    // Given after CheatSetPlacedPieces, so that call cannot touch the pieces meant to stay
    // unplaced.
    if (const auto unplaced = ReadField(unplacedPiecesField, "number of pieces")) GivePieces(*unplaced);
    engine::SceneManager::LoadScene(HomeSceneIndex);
}

}  // namespace quobble

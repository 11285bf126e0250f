/*
 * Opens the explanation of the current level's game mode when the scene starts.
 * GameModeTutorialPopup scans the level table for the lowest level of each mode and returns a
 * template only if the current level is that one; Start then instantiates it and opens its
 * Message_Screen. A null template, from no match or from a field left unset, means nothing is
 * opened.
 */
#include "ui/TutorialPopupSpawner.h"

#include <algorithm>
#include <array>

#include "core/CurrentGame.h"
#include "core/Game.h"
#include "core/GameDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "ui/Message_Screen.h"

namespace quobble {

void TutorialPopupSpawner::Start() {
    const engine::Template* popupTemplate = GameModeTutorialPopup();
    if (!popupTemplate) return;
    engine::GameObject& copy = engine::Instantiate(*popupTemplate, root ? &root->transform() : nullptr);
    if (auto* popup = copy.GetComponent<Message_Screen>()) {
        popup->Open();
    } else {
        engine::LogError("TutorialPopupSpawner: the tutorial template has no Message_Screen");
    }
}

const engine::Template* TutorialPopupSpawner::GameModeTutorialPopup() const {
    if (!Game::HasDefinition()) return nullptr;
    const LevelsData& current = Game::CurrentGame().LevelData;
    const int level = current.Level();
    std::array<int, 4> firstLevel;
    firstLevel.fill(NoneFound);
    const auto allFound = [&] {
        return std::all_of(firstLevel.begin(), firstLevel.end(), [](int first) { return first < NoneFound; });
    };
    for (const LevelsData& row : Game::GameDefinition().LevelsData.dataArray) {
        const auto mode = static_cast<size_t>(row.GAMEMODE());
        // A one-goal Challenge plays like a Lives level; it explains nothing new.
        const bool counts = mode < firstLevel.size() && (row.GAMEMODE() != GameMode::Challenge || row.Limit() >= 2);
        if (counts) firstLevel[mode] = std::min(firstLevel[mode], row.Level());
        // Tested after the row was counted, so the current level's own row is included. Stopping
        // at the first higher level relies on the rows being in ascending level order.
        if (row.Level() > level || allFound()) break;
    }
    const auto mode = static_cast<size_t>(current.GAMEMODE());
    // A one-goal Challenge level ends here: its own row was not counted, so the entry holds
    // another level or NoneFound.
    if (mode >= firstLevel.size() || firstLevel[mode] != level) return nullptr;
    switch (current.GAMEMODE()) {
        case GameMode::Lives: return livesTutorialPopup;
        case GameMode::Challenge: return challengeTutorialPopup;
        case GameMode::Versus: return versusTutorialPopup;
        case GameMode::Timer: return timerTutorialPopup;
    }
    return nullptr;
}

}  // namespace quobble

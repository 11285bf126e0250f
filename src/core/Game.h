#pragma once
#include <memory>

namespace quobble {

struct GameDefinition;
struct BoardsData;
class UiManager;
class Storage;
class Rewards;
class CurrentGame;
class AnalyticsManager;

// The process-wide game hub: the definition data, the saved records, the analytics facade, the
// current scene's UI root and the level being played. The state is built on first use, in the
// order Storage (which loads the saved records), Rewards, CurrentGame, AnalyticsManager, and lives
// until the process ends or Reset().
class Game {
public:
    // The definition handed over by the Initializer; an empty one (with an error in the log) before.
    static const quobble::GameDefinition& GameDefinition();
    static void InitializeDefinition(std::shared_ptr<const quobble::GameDefinition> gameDefinition);
    static bool HasDefinition();

    // The UI root of the scene loaded last; nullptr before one registered or once it is gone.
    static UiManager* Ui();
    static void SetUiManager(UiManager* uiManager);

    // Play: fills CurrentGame with the level of the saved progress and loads the play scene, or
    // shows the last-board message when the last board is complete.
    static void LoadCurrentLevel();

    static quobble::Storage& Storage();
    static quobble::Rewards& Rewards();
    static quobble::CurrentGame& CurrentGame();
    static AnalyticsManager& Analytics();

    // The board being filled. Once the definition is set it lies inside the board table: a save made
    // with more boards than the content now has plays the last board, with a warning.
    static int CurrentBoardIndex();
    // The row of that board; nullptr without a definition or with an empty board table.
    static const BoardsData* CurrentBoardData();

    // Drops the whole state, as a restart of the game would; the next use loads the records again.
    static void Reset();
};

}  // namespace quobble

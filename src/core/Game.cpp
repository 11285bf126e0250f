/*
 * Keeps the one set of game-wide parts and hands them out through Game's static functions,
 * building them all on the first call that needs them. InitializeDefinition has to run before the
 * content tables are asked for; until then GameDefinition answers an empty one. LoadCurrentLevel
 * ties the parts together: it picks a level from the saved progress, copies its data into
 * CurrentGame and then changes to the play scene. Reset takes everything down, and a later call
 * builds a fresh set.
 */
#include "core/Game.h"

#include <fmt/format.h>

#include "common/DataFolder.h"
#include "common/HttpAnalyticsClient.h"
#include "core/CurrentGame.h"
#include "core/GameDefinition.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "modes/Rewards.h"
#include "persistence/Storage.h"
#include "services/AnalyticsManager.h"
#include "ui/LoadingScreen.h"
#include "ui/Message_Screen.h"
#include "ui/UiManager.h"

namespace quobble {

namespace {

// Drives the analytics upload once a frame; network answers are outside input like any other.
class AnalyticsPump : public engine::EngineSystem {
public:
    // Registers itself with the engine and leaves again in the destructor, so the engine is never
    // left holding a dead pointer. The client is only borrowed and must outlive the pump.
    explicit AnalyticsPump(HttpAnalyticsClient& client) : _client(client) { engine::Engine::Instance().AddSystem(this); }
    ~AnalyticsPump() override { engine::Engine::Instance().RemoveSystem(this); }
    void ProcessInput() override { _client.Poll(); }

private:
    HttpAnalyticsClient& _client;
};

struct GameState {
    // Built in this order, and taken down in the reverse one.
    std::unique_ptr<quobble::Storage> storage;
    std::unique_ptr<quobble::Rewards> rewards;
    std::unique_ptr<quobble::CurrentGame> currentGame;
    // The analytics manager and the pump are both built on a reference to this client, so it is
    // declared before them and destroyed after them.
    std::unique_ptr<HttpAnalyticsClient> analyticsClient;
    std::unique_ptr<AnalyticsManager> analytics;
    std::unique_ptr<AnalyticsPump> pump;

    // Shared and read-only; empty until InitializeDefinition is called.
    std::shared_ptr<const quobble::GameDefinition> definition;
    engine::Ref<UiManager> ui;

    // The parts read each other through Game while they are made, so the state is reachable first.
    void Build() {
        const auto folder = DataFolder::Path();
        storage = std::make_unique<quobble::Storage>(folder);
        rewards = std::make_unique<quobble::Rewards>();
        currentGame = std::make_unique<quobble::CurrentGame>();
        analyticsClient = std::make_unique<HttpAnalyticsClient>(
            folder / HttpAnalyticsClient::QueueFileName, AnalyticsUploadSettings::Load(folder / AnalyticsUploadSettings::FileName));
        analytics = std::make_unique<AnalyticsManager>(*analyticsClient);
        pump = std::make_unique<AnalyticsPump>(*analyticsClient);
        // Connected last, because the records are made before the analytics that listens to them.
        // Reset undoes both links.
        storage->BoardsStorage.SetPuzzleEvents(analytics.get());
        storage->PlayerPreferences.SetConsentListener(analytics.get());
    }
};

std::unique_ptr<GameState>& StatePointer() {
    // The engine is made first so that it outlives the state at exit: the state's analytics pump
    // leaves the engine's systems when it goes.
    static engine::Engine& engineFirst = engine::Engine::Instance();
    // Local statics are destroyed in the reverse of the order in which they were completed, so
    // this one goes before an engine made above it.
    static std::unique_ptr<GameState> state;
    (void)engineFirst;
    return state;
}

GameState& State() {
    auto& state = StatePointer();
    if (!state) {
        // The pointer is stored before Build runs. A part that calls Game while being made
        // therefore finds this state instead of starting a second one, but it may use only the
        // parts built before it.
        state = std::make_unique<GameState>();
        state->Build();
    }
    return *state;
}

const quobble::GameDefinition& EmptyDefinition() {
    // Static, so the reference given out stays valid after the call.
    static const quobble::GameDefinition empty;
    return empty;
}

// How many of the last levels are drawn from once all are won. kMinLevels in the definition loader
// demands as many rows.
constexpr int kReusedLevels = 20;

}  // namespace

// The reference points into the shared definition, so it should not be kept across
// InitializeDefinition or Reset.
const quobble::GameDefinition& Game::GameDefinition() {
    auto& state = State();
    if (state.definition) return *state.definition;
    engine::LogError("Game: the game definition was asked for before the Initializer set it");
    return EmptyDefinition();
}

void Game::InitializeDefinition(std::shared_ptr<const quobble::GameDefinition> gameDefinition) {
    auto& state = State();
    state.definition = std::move(gameDefinition);
    // A null pointer takes the definition away again but leaves the board sizes in storage as they
    // were.
    if (!state.definition) return;
    std::vector<BoardsStorage::BoardSize> sizes;
    // Sizes are listed in table order, so entry i belongs to board i.
    for (const BoardsData& board : state.definition->BoardsData.dataArray) sizes.push_back({board.boardwidth, board.boardheight});
    state.storage->BoardsStorage.SetBoardSizes(std::move(sizes));
}

bool Game::HasDefinition() { return State().definition != nullptr; }

UiManager* Game::Ui() { return State().ui.Get(); }

void Game::SetUiManager(UiManager* uiManager) {
    State().ui = uiManager;
    engine::LogInfo("<color=#95ff5c>UiManager Set</color>");
}

quobble::Storage& Game::Storage() { return *State().storage; }
quobble::Rewards& Game::Rewards() { return *State().rewards; }
quobble::CurrentGame& Game::CurrentGame() { return *State().currentGame; }
AnalyticsManager& Game::Analytics() { return *State().analytics; }

int Game::CurrentBoardIndex() { return Storage().BoardsStorage.CurrentBoard(); }

const BoardsData* Game::CurrentBoardData() {
    // Asked first because GameDefinition would log an error when there is no definition, while
    // here that is an ordinary answer.
    if (!HasDefinition()) return nullptr;
    const auto& boards = GameDefinition().BoardsData.dataArray;
    const int board = CurrentBoardIndex();
    if (board < 0 || board >= static_cast<int>(boards.size())) return nullptr;
    return &boards[static_cast<size_t>(board)];
}

void Game::LoadCurrentLevel() {
    const auto& definition = GameDefinition();
    auto& storage = Storage();

    const int placed = static_cast<int>(storage.BoardsStorage.PlacedPieces().size());
    // A board index past the table has length 0, so even with no pieces placed 0 >= 0 holds and
    // the message appears. A board with all its pieces placed ends here as well.
    if (placed >= definition.BoardsData.GetBoardLength(CurrentBoardIndex())) {
        Message_Screen* message = Ui() ? Ui()->Popups().Get<Message_Screen>() : nullptr;
        if (!message) {
            engine::LogError("LoadCurrentLevel: the last board is complete and there is no message pop-up to say so");
            return;
        }
        message->Setup("Last board", "You have reached the last board, please wait for the next update.", "Ok", true);
        return;
    }

    const auto& rows = definition.LevelsData.dataArray;
    const int rowCount = static_cast<int>(rows.size());
    if (rowCount == 0) {
        engine::LogError("LoadCurrentLevel: the level table is empty");
        return;
    }
    const int levelProgress = storage.ProgressStorage.CurrentLevel();
    // A negative saved level counts as the first row.
    int index = std::max(levelProgress, 0);
    if (index >= rowCount) {
        // Every level is won: replay one of the last ones, out of the rows that exist.
        index = engine::Random::Range(std::max(rowCount - kReusedLevels, 0), rowCount);
        engine::LogInfo(fmt::format("<color=#95ff5c>Last level was already reached, reusing previous levelIndex {}</color>", index));
    }

    const LevelsData& row = rows[static_cast<size_t>(index)];
    // Gathered in a local list first, so an unknown level set ends the call with CurrentGame still
    // unchanged.
    std::vector<LevelSet> sets;
    sets.reserve(row.objectset.size());
    for (const int set : row.objectset) {
        if (set < 0 || set >= static_cast<int>(definition.LevelSetsData.LevelSets.size())) {
            engine::LogError(fmt::format("LoadCurrentLevel: level row {} names the level set {}, which does not exist", index, set));
            return;
        }
        sets.push_back(definition.LevelSetsData.LevelSets[static_cast<size_t>(set)]);
    }
    // Filled in before the scene change below, so the play scene finds the level ready.
    auto& current = CurrentGame();
    current.CurrentLevelIndex = index;
    current.LevelData = row;
    current.LevelsSetData = std::move(sets);
    engine::LogInfo(fmt::format("<color=#95ff5c>Loading current level {}</color>", levelProgress));

    if (LoadingScreen* loading = LoadingScreen::instance.Get()) {
        loading->LoadScene(PlaySceneIndex);
        return;
    }
    engine::LogWarning("LoadCurrentLevel: no loading screen yet, loading the play scene directly");
    engine::SceneManager::LoadScene(PlaySceneIndex);
}

void Game::Reset() {
    // Goes to the pointer directly, since State() would build everything just to tear it down.
    // References handed out earlier by Game are invalid afterwards.
    auto& state = StatePointer();
    if (!state) return;
    // The records and the analytics facade stop reporting to each other before either goes.
    state->storage->BoardsStorage.SetPuzzleEvents(nullptr);
    state->storage->PlayerPreferences.SetConsentListener(nullptr);
    state.reset();
}

}  // namespace quobble

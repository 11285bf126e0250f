#include "core/GameSystem.h"

#include <fmt/format.h>

#include "core/CurrentGame.h"
#include "core/Game.h"
#include "core/GameDefinition.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/Rigidbody2D.h"
#include "modes/ChallengeMode.h"
#include "modes/StoryMode.h"
#include "modes/TimerMode.h"
#include "playfield/CameraFollow.h"
#include "services/AdsManager.h"
#include "ui/LoadingScreen.h"

namespace quobble {

GameSystem::GameSystem() = default;
GameSystem::~GameSystem() = default;

void GameSystem::Awake() {
    if (!LoadingScreen::instance && LoadingScreenTemplate) {
        // The play scene was started without the home scene: it brings its own overlay.
        engine::GameObject& overlay = engine::Instantiate(*LoadingScreenTemplate);
        if (auto* ads = overlay.GetComponentInChildren<AdsManager>(true)) ads->Initialize();
    }

    const auto& rows = Game::GameDefinition().LevelsData.dataArray;
    const int index = Game::CurrentGame().CurrentLevelIndex;
    if (index < 0 || index >= static_cast<int>(rows.size())) {
        engine::LogError(fmt::format("GameSystem: level row {} is not in the level table, nothing to play", index));
        return;
    }
    CreateGame(rows[static_cast<size_t>(index)]);
    CreatePlayer();
    CreateEnding();
}

void GameSystem::Start() {
    if (_gameplay) _gameplay->StartLevel();
}

void GameSystem::OnDestroy() {
    if (!_gameplay) return;
    _gameplay->ClearEvents();
    _gameplay.reset();
}

void GameSystem::CreateGame(const LevelsData& currentLevel) {
    Game::CurrentGame().CurrentRound = 0;
    const auto mode = currentLevel.gamemode;
    switch (mode) {
        case GameMode::Lives:
            _gameplay = std::make_unique<StoryMode>();
            return;
        case GameMode::Challenge:
            _gameplay = std::make_unique<ChallengeMode>();
            return;
        case GameMode::Timer:
            _gameplay = std::make_unique<TimerMode>();
            return;
        case GameMode::Versus:
            // Its own rules come later; until then these rows play like a Lives level.
            engine::LogWarning(fmt::format("GameSystem: the {} mode is not available yet, the level is played with "
                                           "the story mode's rules",
                                           kGameModeNames.Name(mode)));
            break;
        default:
            engine::LogError(fmt::format("GameSystem: level row {} has the unknown gamemode {}, it is played with the "
                                         "story mode",
                                         Game::CurrentGame().CurrentLevelIndex, static_cast<int>(mode)));
            break;
    }
    _gameplay = std::make_unique<StoryMode>();
}

void GameSystem::CreatePlayer() {
    if (!PlayerTemplate) {
        engine::LogError("GameSystem: no ball template to create the player from");
        return;
    }
    engine::GameObject& ball = engine::Instantiate(*PlayerTemplate);
    PlayerInstance = ball.GetComponent<engine::Rigidbody2D>();
    if (CameraFollow* cam = Cam.Get()) cam->Init(&ball.transform());
}

void GameSystem::CreateEnding() {
    if (!EndingTemplate) {
        engine::LogError("GameSystem: no ending template to create the ending from");
        return;
    }
    engine::Instantiate(*EndingTemplate);
}

}  // namespace quobble

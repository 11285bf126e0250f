/*
 * Builds a playable level from the table row that the shared CurrentGame state points at. The
 * row's game mode picks both the mode object and the kind of ball, so the two cannot disagree. A
 * row outside the table ends Awake before the mode is made, which is why the later callbacks test
 * _gameplay. A missing ball template is only logged, and the ending is still created.
 */
#include "core/GameSystem.h"

#include <fmt/format.h>

#include "core/CurrentGame.h"
#include "core/Game.h"
#include "core/GameDefinition.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/Rigidbody2D.h"
#include "modes/ChallengeMode.h"
#include "modes/MultiplayerPlayer.h"
#include "modes/StoryMode.h"
#include "modes/TimerMode.h"
#include "modes/VersusMode.h"
#include "playfield/CameraFollow.h"
#include "playfield/PlayTemplates.h"
#include "services/AdsManager.h"
#include "ui/LoadingScreen.h"

namespace quobble {

// Both are defined here because the header only forward-declares GameModeBase, and destroying the
// unique_ptr needs the complete type.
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
    // Checked before the cast to size_t below, where -1 would become a huge index.
    if (index < 0 || index >= static_cast<int>(rows.size())) {
        engine::LogError(fmt::format("GameSystem: level row {} is not in the level table, nothing to play", index));
        return;
    }
    CreateGame(rows[static_cast<size_t>(index)]);
    CreatePlayer(rows[static_cast<size_t>(index)].gamemode == GameMode::Versus);
    CreateEnding();
}

void GameSystem::Start() {
    if (_gameplay) _gameplay->StartLevel();
}

void GameSystem::OnDestroy() {
    if (!_gameplay) return;
    // ClearEvents needs the mode object alive, so the reset has to come second.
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
            _gameplay = std::make_unique<VersusMode>();
            return;
        // A row can carry a number outside the named values, such as 7; the break then leads to
        // the StoryMode below, so a mode exists whenever this method returns.
        default:
            engine::LogError(fmt::format("GameSystem: level row {} has the unknown gamemode {}, it is played with the "
                                         "story mode",
                                         Game::CurrentGame().CurrentLevelIndex, static_cast<int>(mode)));
            break;
    }
    _gameplay = std::make_unique<StoryMode>();
}

void GameSystem::CreatePlayer(bool isVersus) {
    const engine::Template* source = isVersus ? engine::Resources::Load(PlayTemplates::VersusPlayer) : PlayerTemplate;
    if (!source) {
        engine::LogError(isVersus ? "GameSystem: no versus ball template \"Player\" to create the balls from"
                                  : "GameSystem: no ball template to create the player from");
        return;
    }
    engine::GameObject& ball = engine::Instantiate(*source);
    if (isVersus) {
        auto* mine = ball.GetComponent<MultiplayerPlayer>();
        if (!mine) {
            engine::LogError("GameSystem: the template \"Player\" has no MultiplayerPlayer, no opponent is made");
        } else {
            // This runs before the copy is made, so the opponent starts from an initialized ball
            // and its own call then passes false as the second argument.
            mine->Initialize(false, true);
            // The opponent is a copy of the player's ball as it now stands, not of the template.
            engine::GameObject& other = engine::Instantiate(ball);
            if (auto* opponent = other.GetComponent<MultiplayerPlayer>()) opponent->Initialize(false, false);
        }
    }
    // In a Versus level too, the body kept and the transform the camera follows belong to the
    // first ball, not to the opponent.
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

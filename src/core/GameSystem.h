#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
struct Template;
class Rigidbody2D;
}  // namespace engine

namespace quobble {

struct LevelsData;
class CameraFollow;
class GameModeBase;

// The play scene's set-up: turns the level in Game::CurrentGame() into a running game mode with
// its ball and its ending. At creation it makes the mode (which subscribes to the shared channels),
// the ball and the ending; on its first frame, before every other first frame of the scene, it
// starts the level; when the scene ends it has the mode clear the shared channels.
class GameSystem : public engine::Component {
public:
    engine::Ref<CameraFollow> Cam;
    const engine::Template* PlayerTemplate = nullptr;
    const engine::Template* EndingTemplate = nullptr;
    const engine::Template* LoadingScreenTemplate = nullptr;  // used when the scene starts without one

    // The body of the player's ball (the retry hint reads its speed).
    engine::Ref<engine::Rigidbody2D> PlayerInstance;

    // The renewed flag channels must exist before any first frame that subscribes to them.
    static constexpr int kStartOrder = -100;
    int StartOrder() const override { return kStartOrder; }

    GameSystem();
    ~GameSystem() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    GameModeBase* gameplay() const { return _gameplay.get(); }

private:
    void CreateGame(const LevelsData& currentLevel);
    // One ball, or in a Versus level the player's ball and a copy of it as the opponent.
    void CreatePlayer(bool isVersus);
    void CreateEnding();

    std::unique_ptr<GameModeBase> _gameplay;
};

}  // namespace quobble

#pragma once
#include <vector>

#include "core/CurrentGame.h"
#include "core/Game.h"
#include "core/LevelSet.h"
#include "support/GameFixture.h"
#include "support/Harness.h"

namespace playfield_fixtures {

inline quobble::LevelSetObject Entry(quobble::LevelSetObjectType type, glm::vec3 position = glm::vec3(0.0f),
                                     glm::vec3 scale = glm::vec3(1.0f), glm::vec3 rotation = glm::vec3(0.0f)) {
    return {type, position, rotation, scale};
}

// A round's set: the ball's start, the ending and the given obstacles.
inline quobble::LevelSet Set(std::vector<quobble::LevelSetObject> obstacles, glm::vec3 ball = {-2.0f, -7.0f, 0.0f},
                             glm::vec3 end = {2.0f, 0.0f, 0.0f}) {
    quobble::LevelSet set;
    set.LevelSetObjects.push_back(Entry(quobble::LevelSetObjectType::Ball, ball));
    set.LevelSetObjects.push_back(Entry(quobble::LevelSetObjectType::End, end));
    for (auto& o : obstacles) set.LevelSetObjects.push_back(o);
    return set;
}

// A headless world whose current game plays the given sets as its rounds.
class PlayfieldTest : public testing_support::GameFixture {
protected:
    explicit PlayfieldTest(float frameTime = 1.0f / 60.0f) : harness_(frameTime) {}

    void PlayRounds(std::vector<quobble::LevelSet> sets) {
        quobble::CurrentGame& game = quobble::Game::CurrentGame();
        game.LevelsSetData = std::move(sets);
        game.CurrentRound = 0;
    }

    testing_support::Harness harness_;
};

}  // namespace playfield_fixtures

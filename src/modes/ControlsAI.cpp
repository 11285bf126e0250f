#include "modes/ControlsAI.h"

#include <fmt/format.h>

#include "core/CurrentGame.h"
#include "core/Game.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "modes/GameModeBase.h"
#include "modes/VersusMode.h"
#include "playfield/CurrentRound.h"
#include "playfield/LevelManager.h"

namespace quobble {

void ControlsAI::Awake() { VersusMode::OnModeSetup.Add(this, &ControlsAI::Initialize); }

void ControlsAI::OnDestroy() {
    OnLaunch.RemoveAll();
    OnReset.RemoveAll();
}

void ControlsAI::Initialize() {
    OnLaunch.Renew();
    LevelManager::OnLevelFinishedLoading.Add(this, &ControlsAI::ReadTuning);
    LevelManager::OnLevelFinishedLoading.Add(this, &ControlsAI::LaunchSetup);
    GameModeBase::OnNextRound.Add(this, &ControlsAI::Stop);
    GameModeBase::OnLevelCompleted.Add(this, &ControlsAI::Stop);
    // A pause holds the pending throw or reset with the time it had left.
    GameModeBase::PauseTimersWithGame(*this);
    ReadTuning();
}

// Each set is aimed at with its own tuning: another set's would throw at the wrong ending. A set
// without tuning keeps the last one read.
void ControlsAI::ReadTuning() {
    const auto& current = Game::CurrentGame();
    const int round = current.CurrentRound;
    if (round < 0 || round >= static_cast<int>(current.LevelsSetData.size())) return;
    if (const auto& tuning = current.LevelsSetData[static_cast<size_t>(round)].AiData) {
        _currStageData = *tuning;
        _tuned = true;
    } else {
        engine::LogWarning(fmt::format("ControlsAI: the level set of round {} has no AiData, the opponent keeps its "
                                       "last tuning",
                                       round));
    }
}

void ControlsAI::LaunchSetup() {
    if (!_tuned) return;  // nothing to aim by: the opponent stays at its start
    const AIDataSet& a = _currStageData;
    const float rx = engine::Random::Range(-a.RandPoint, a.RandPoint);
    const float ry = engine::Random::Range(-a.RandPoint, a.RandPoint);
    const float force = a.BaseForce + engine::Random::Range(-a.RandForce, a.RandForce);
    const LevelSetObject* start = CurrentRoundEntry(LevelSetObjectType::Ball, "ControlsAI.LaunchSetup");
    // The tuning's direction doubles as a point: its distance from the start scales the throw.
    const float d = start ? glm::distance(start->Position, glm::vec3(a.LaunchDirection, 0.0f)) : 0.0f;
    direction = (a.LaunchDirection + glm::vec2(rx, ry)) * force * d;
    const float delay = a.MaxLaunchDelay * (1.0f - engine::Random::Range(0.0f, a.RandLaunchDelay));
    Invoke("Launch", delay, [this] { Launch(); });
}

void ControlsAI::Launch() {
    OnLaunch.Raise(direction);
    PreReset();
}

void ControlsAI::PreReset() {
    // The stronger the throw, the longer its flight may take.
    Invoke("Reset", glm::length(direction) * FlightSecondsPerForce, [this] { Reset(); });
}

void ControlsAI::Reset() {
    OnReset.Raise();
    LaunchSetup();
}

void ControlsAI::Stop() { CancelInvoke(); }

}  // namespace quobble

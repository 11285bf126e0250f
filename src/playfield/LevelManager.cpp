#include "playfield/LevelManager.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "core/CurrentGame.h"
#include "core/Game.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "modes/GameModeBase.h"
#include "playfield/ObstaclesPoolHandler.h"
#include "ui/SoundsController.h"

namespace quobble {

namespace {

// Level-set object type -> pool index. Pool indices 1, 3 and 4 are never asked for by level data.
constexpr int kPoolIndexOfType[] = {
    -1,  // Ball
    -1,  // End
    0,   // BasicCube
    6,   // SpinCubeRight
    5,   // SpinCubeLeft
    2,   // Ring
};

// Grows or shrinks one obstacle from its current scale to `end` in 1/count of a second, one step a
// frame; the first step is taken in the frame of the placement.
struct ScaleTween {
    ScaleTween(engine::GameObject& obj, glm::vec3 end, int count)
        : obj(&obj), start(obj.transform().localScale()), end(end), rate(static_cast<float>(count)) {}

    void Step() {
        t = std::min(t + engine::Time::deltaTime * rate, 1.0f);
        if (obj) obj->transform().SetLocalScale(start + (end - start) * t);
    }
    bool Done() const { return t >= 1.0f || !obj; }

    engine::Ref<engine::GameObject> obj;
    glm::vec3 start;
    glm::vec3 end;
    float rate;
    float t = 0.0f;
};

const LevelSet* SetAt(int index) {
    const auto& sets = Game::CurrentGame().LevelsSetData;
    if (index < 0 || index >= static_cast<int>(sets.size())) return nullptr;
    return &sets[static_cast<size_t>(index)];
}

}  // namespace

int LevelManager::MappedObjectType(LevelSetObjectType objectType) {
    const int value = static_cast<int>(objectType);
    if (value < 0 || value >= static_cast<int>(std::size(kPoolIndexOfType))) return -1;
    return kPoolIndexOfType[value];
}

void LevelManager::Awake() {
    GameModeBase::OnNextRound.Add(this, &LevelManager::LoadLevel);
    if (PoolHandler)
        PoolHandler->Initialize();
    else
        engine::LogError("LevelManager: no obstacle pool set");
}

void LevelManager::Start() {
    // A set growing in or out stands still while the game is paused.
    GameModeBase::PauseTimersWithGame(*this);
    LoadLevel();
}

void LevelManager::OnDestroy() {
    OnLevelStartLoad.RemoveAll();
    OnLevelFinishedLoading.RemoveAll();
}

void LevelManager::LoadLevel() {
    levelSetIndex = Game::CurrentGame().CurrentRound;
    if (_previousLevel != levelSetIndex) StartRoutine(_isFirstSpawn ? ShowNextLevel() : HidePreviousLevel());
    _previousLevel = levelSetIndex;
}

engine::Routine LevelManager::ShowNextLevel() {
    OnLevelStartLoad.Raise();
    _isFirstSpawn = false;
    _totalObjects = 0;
    const LevelSet* set = SetAt(levelSetIndex);
    if (!set) engine::LogError("ShowNextLevel: no level set for round " + std::to_string(levelSetIndex));
    const int count = set ? static_cast<int>(set->LevelSetObjects.size()) : 0;
    for (int i = 0; i < count; ++i) {
        // The set is looked up again after every wait: the round's sets may have been replaced.
        set = SetAt(levelSetIndex);
        if (!set || i >= static_cast<int>(set->LevelSetObjects.size())) break;
        const LevelSetObject& entry = set->LevelSetObjects[static_cast<size_t>(i)];
        const int k = MappedObjectType(entry.ObjectType);
        if (k == -1 || !PoolHandler) continue;
        engine::GameObject* obj = PoolHandler->GetObjectFromPool(k);
        if (!obj) continue;
        _totalObjects += 1;
        obj->transform().SetPosition(entry.Position);
        obj->transform().SetEulerAngles(entry.Rotation);
        ScaleTween tween(*obj, entry.Scale, count);
        do {
            tween.Step();
            co_await engine::NextFrame();
        } while (!tween.Done());
        if (i % 2 == 0) PlayStoneSound();
    }
    OnLevelFinishedLoading.Raise();
}

engine::Routine LevelManager::HidePreviousLevel() {
    co_await engine::Wait(1.0f);
    const int count = _totalObjects;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* obj = PoolHandler ? PoolHandler->GetNextToUnload() : nullptr;
        _totalObjects -= 1;
        if (obj) {
            ScaleTween tween(*obj, glm::vec3(0.0f), count);
            do {
                tween.Step();
                co_await engine::NextFrame();
            } while (!tween.Done());
        }
        if (i % 2 == 0) PlayStoneSound();
    }
    const CurrentGame& game = Game::CurrentGame();
    if (game.CurrentRound < static_cast<int>(game.LevelsSetData.size())) StartRoutine(ShowNextLevel());
}

void LevelManager::PlayStoneSound() {
    if (sounds) sounds->PlayStoneSound();
}

}  // namespace quobble

#include "playfield/LevelBuilder.h"

#include <fmt/format.h>

#include <cmath>

#include "common/PreferenceStore.h"
#include "core/Game.h"
#include "core/GameDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "playfield/LevelManager.h"
#include "playfield/ObstaclesPoolHandler.h"

namespace quobble {

int LevelBuilder::MappedObjectType(LevelSetObjectType objectType) { return LevelManager::MappedObjectType(objectType); }

void LevelBuilder::LoadLevel() {
    ClearObjects();
    const GameDefinition& definition = gameDefinition ? *gameDefinition : Game::GameDefinition();
    const auto& sets = definition.LevelSetsData.LevelSets;
    if (CurrentLevel < 0 || CurrentLevel >= static_cast<int>(sets.size())) {
        engine::LogError(fmt::format("LevelBuilder: there is no level set {}, the definition has {}", CurrentLevel,
                                     sets.size()));
        return;
    }
    const ObstaclesPoolHandler* pool = GetComponent<ObstaclesPoolHandler>();
    if (!pool) {
        engine::LogError("LevelBuilder: no ObstaclesPoolHandler on " + gameObject().name + " to take the obstacles from");
        return;
    }
    engine::Transform* parent = pool->Parent ? &pool->Parent->transform() : nullptr;
    for (const LevelSetObject& entry : sets[static_cast<size_t>(CurrentLevel)].LevelSetObjects) {
        const int poolIndex = MappedObjectType(entry.ObjectType);
        if (poolIndex < 0) continue;  // the ball's start and the ending are not obstacles
        const engine::Template* source =
            poolIndex < static_cast<int>(pool->ObstacleTemplates.size()) ? pool->ObstacleTemplates[poolIndex] : nullptr;
        if (!source) {
            engine::LogError(fmt::format("LevelBuilder: no obstacle template at pool index {}", poolIndex));
            continue;
        }
        engine::GameObject& obstacle = engine::Instantiate(*source, parent);
        spawnedObjects.emplace_back(&obstacle);
        obstacle.transform().SetPosition(entry.Position);
        obstacle.transform().SetEulerAngles(entry.Rotation);
        obstacle.transform().SetLocalScale(entry.Scale);
    }
}

void LevelBuilder::ClearObjects() {
    for (const auto& object : spawnedObjects)
        if (engine::GameObject* o = object.Get()) engine::DestroyImmediate(*o);
    spawnedObjects.clear();
}

void LevelBuilder::DeleteData() { PreferenceStore::Shared().DeleteAll(); }

float LevelBuilder::Rounded(float numb) {
    const float x = numb * 10.0f;
    float whole = 0.0f;
    const float fraction = std::modf(x, &whole);
    const bool wholeIsEven = std::fmod(whole, 2.0f) == 0.0f;
    if (x >= 0.0f) {
        if (fraction != 0.5f) return std::floor(x + 0.5f) / 10.0f;
        return (wholeIsEven ? whole : whole + 1.0f) / 10.0f;
    }
    if (fraction != -0.5f) return std::ceil(x - 0.5f) / 10.0f;
    return (wholeIsEven ? whole : whole - 1.0f) / 10.0f;
}

}  // namespace quobble

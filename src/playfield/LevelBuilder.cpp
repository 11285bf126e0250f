/*
 * Turns a level set into objects in the scene and reads them back as a set. LoadLevel clears the
 * old layout, instantiates an object for each usable entry and marks it with its type and index;
 * SaveLevel goes the other way, finding the objects by tag and using the marks to rebuild the
 * entries in order. CurrentLevel is read at both ends, so it must still name the same set when
 * saving.
 */
#include "playfield/LevelBuilder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "common/PreferenceStore.h"
#include "core/Game.h"
#include "core/GameDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "playfield/LevelManager.h"
#include "playfield/ObstaclesPoolHandler.h"

namespace quobble {

// Shares LevelManager's table, so a layout picks the same pool indices as play: Ring gives 2, Ball
// and End give -1.
int LevelBuilder::MappedObjectType(LevelSetObjectType objectType) { return LevelManager::MappedObjectType(objectType); }

void LevelBuilder::LoadLevel() {
    // The old layout goes first, so an index out of range or a missing pool leaves nothing laid
    // out.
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
    const auto& entries = sets[static_cast<size_t>(CurrentLevel)].LevelSetObjects;
    bool ballLaid = false;
    bool endLaid = false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const LevelSetObject& entry = entries[i];
        const engine::Template* source = nullptr;
        const char* tag = LevelObjectTag;
        if (entry.ObjectType == LevelSetObjectType::Ball || entry.ObjectType == LevelSetObjectType::End) {
            // Only the first of each counts in play.
            const bool ball = entry.ObjectType == LevelSetObjectType::Ball;
            bool& laid = ball ? ballLaid : endLaid;
            source = ball ? ballTemplate : endingTemplate;
            tag = ball ? SpawnBallTag : EndTag;
            if (laid || !source) continue;
            laid = true;
        } else {
            const int poolIndex = MappedObjectType(entry.ObjectType);
            if (poolIndex < 0) continue;
            source = poolIndex < static_cast<int>(pool->ObstacleTemplates.size()) ? pool->ObstacleTemplates[poolIndex]
                                                                                  : nullptr;
            if (!source) {
                engine::LogError(fmt::format("LevelBuilder: no obstacle template at pool index {}", poolIndex));
                continue;
            }
        }
        engine::GameObject& object = engine::Instantiate(*source, parent);
        spawnedObjects.emplace_back(&object);
        object.tag = tag;
        auto& mark = object.AddComponent<LevelBuilderEntry>();
        mark.ObjectType = entry.ObjectType;
        // The index counts skipped entries too, so it is the place in the full set.
        mark.entry = static_cast<int>(i);
        object.transform().SetPosition(entry.Position);
        object.transform().SetEulerAngles(entry.Rotation);
        // The ball's start and the ending keep their template's scale; GatherTaggedObjects
        // likewise leaves Scale at its default for them.
        if (tag == LevelObjectTag) object.transform().SetLocalScale(entry.Scale);
    }
}

LevelSet LevelBuilder::GatherTaggedObjects() {
    std::vector<std::pair<int, LevelSetObject>> found;
    for (const char* tag : {SpawnBallTag, EndTag, LevelObjectTag}) {
        for (engine::GameObject* object : engine::GameObject::FindGameObjectsWithTag(tag)) {
            const auto* mark = object->GetComponent<LevelBuilderEntry>();
            // An object that carries the tag but no mark is left out, as its type and place in the
            // set are unknown.
            if (!mark) continue;
            const engine::Transform& t = object->transform();
            const glm::vec3 p = t.position();
            // An angle of 350 ends up as -10, while 180 stays 180.
            glm::vec3 r = engine::Transform::QuatToEuler(t.rotation());
            const glm::vec3 s = t.localScale();
            LevelSetObject entry{mark->ObjectType};
            const auto round = [](glm::vec3 v) { return glm::vec3(Rounded(v.x), Rounded(v.y), Rounded(v.z)); };
            entry.Position = round(p);
            // A turn about z alone reads back as that turn, within half a turn either way.
            for (float* angle : {&r.x, &r.y, &r.z})
                if (*angle > 180.0f) *angle -= 360.0f;
            entry.Rotation = round(r);
            if (std::string_view(tag) == LevelObjectTag) entry.Scale = round(s);
            found.emplace_back(mark->entry, entry);
        }
    }
    // The search goes tag by tag, so obstacle 0, ball 1 and ending 2 are found as 1, 2, 0 and need
    // sorting; equal indices keep the order they were found in.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    LevelSet set;
    for (auto& [index, entry] : found) set.LevelSetObjects.push_back(entry);
    return set;
}

void LevelBuilder::SaveLevel() {
    const LevelSet set = GatherTaggedObjects();
    if (onSaveLevel) onSaveLevel(CurrentLevel, set);
}

void LevelBuilder::ClearObjects() {
    // Destroying at once keeps old objects from standing beside the new ones when LoadLevel goes
    // on; a reference that has gone empty is skipped.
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

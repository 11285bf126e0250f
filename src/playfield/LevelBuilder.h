#pragma once
#include <functional>
#include <vector>

#include "core/LevelSet.h"
#include "core/LevelSetObjectType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace quobble {

struct GameDefinition;

// Which entry of the set an object laid out by the builder stands for.
class LevelBuilderEntry : public engine::Component {
public:
    LevelSetObjectType ObjectType = LevelSetObjectType::Ball;
    int entry = 0;  // index in the set's entries
};

// For level designers: lays a level set out at once, at full scale and without the build-up, from
// the obstacle templates of the ObstaclesPoolHandler on the same object, so that it looks as it will
// in play; and clears it again.
class LevelBuilder : public engine::Component {
public:
    const GameDefinition* gameDefinition = nullptr;  // null: the game's definition
    int CurrentLevel = 0;                            // index of the level set
    std::vector<engine::Ref<engine::GameObject>> spawnedObjects;
    // For the editor: with these set, the ball's start and the ending are laid out too.
    const engine::Template* ballTemplate = nullptr;
    const engine::Template* endingTemplate = nullptr;
    // Receives the set SaveLevel gathers; the editor writes it into the tables.
    std::function<void(int set, const LevelSet& levelSet)> onSaveLevel;

    static constexpr const char* SpawnBallTag = "SpawnBall";
    static constexpr const char* EndTag = "End";
    static constexpr const char* LevelObjectTag = "LevelObject";

    // Lays the set out; every object is tagged (obstacles "LevelObject", the ball's start
    // "SpawnBall", the ending "End") and knows its entry.
    void LoadLevel();
    void ClearObjects();
    // Deletes every key of the preference store.
    void DeleteData();
    // Gathers the set from the tagged objects, at one decimal, and hands it to onSaveLevel.
    void SaveLevel();
    // The set as the tagged objects show it, in entry order, values through Rounded.
    static LevelSet GatherTaggedObjects();

    static int MappedObjectType(LevelSetObjectType objectType);
    // Rounds to one decimal, ties to even.
    static float Rounded(float numb);
};

}  // namespace quobble

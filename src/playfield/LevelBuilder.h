#pragma once
#include <vector>

#include "core/LevelSetObjectType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace quobble {

struct GameDefinition;

// For level designers: lays a level set out at once, at full scale and without the build-up, from
// the obstacle templates of the ObstaclesPoolHandler on the same object, so that it looks as it will
// in play; and clears it again.
class LevelBuilder : public engine::Component {
public:
    const GameDefinition* gameDefinition = nullptr;  // null: the game's definition
    int CurrentLevel = 0;                            // index of the level set
    std::vector<engine::Ref<engine::GameObject>> spawnedObjects;

    void LoadLevel();
    void ClearObjects();
    // Deletes every key of the preference store.
    void DeleteData();

    static int MappedObjectType(LevelSetObjectType objectType);
    // Rounds to one decimal, ties to even.
    static float Rounded(float numb);
};

}  // namespace quobble

#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
struct Template;
class GameObject;
class Transform;
}  // namespace engine

namespace quobble {

// Creates each obstacle object once from its template and hands it out again in later rounds;
// obstacles are never destroyed while the scene lives. Per pool index, the objects in use are the
// first usedObjects[k] of that index's list.
class ObstaclesPoolHandler : public engine::Component {
public:
    engine::Ref<engine::GameObject> Parent;
    std::vector<const engine::Template*> ObstacleTemplates;
    int TypesCount = 0;
    std::vector<int> usedObjects;

    void Initialize();
    bool HasObjectInPool(int poolIndex) const;
    // The argument is a pool index (see LevelManager::MappedObjectType). nullptr for an index without
    // a template, with an error logged.
    engine::GameObject* GetObjectFromPool(int poolIndex);
    // Takes back the last object handed out of the highest pool index in use; nullptr when none is.
    engine::GameObject* GetNextToUnload();

    int PoolSize(int poolIndex) const;

private:
    std::vector<std::vector<engine::Ref<engine::GameObject>>> _objectsPool;
};

}  // namespace quobble

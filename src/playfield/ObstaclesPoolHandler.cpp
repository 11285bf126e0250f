/*
 * Hands out obstacles by pool index and takes them back in reverse order, creating one only when
 * no free object exists. The count in usedObjects splits each list into objects in use and free
 * ones behind them, and it is also the index of the next free slot. Initialize must run after the
 * templates are filled in and before the first request. Placing, showing and hiding the objects is
 * left to the caller.
 */
#include "playfield/ObstaclesPoolHandler.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace quobble {

void ObstaclesPoolHandler::Initialize() {
    TypesCount = static_cast<int>(ObstacleTemplates.size());
    usedObjects.assign(static_cast<size_t>(TypesCount), 0);
    _objectsPool.assign(static_cast<size_t>(TypesCount), {});
}

bool ObstaclesPoolHandler::HasObjectInPool(int poolIndex) const {
    if (poolIndex < 0 || poolIndex >= TypesCount) return false;
    const auto k = static_cast<size_t>(poolIndex);
    return usedObjects[k] < static_cast<int>(_objectsPool[k].size());
}

// With three objects in the list and two in use, slot 2 is handed out again; the call after that
// finds no free slot and appends a new object as slot 3.
engine::GameObject* ObstaclesPoolHandler::GetObjectFromPool(int poolIndex) {
    if (poolIndex < 0 || poolIndex >= TypesCount || !ObstacleTemplates[static_cast<size_t>(poolIndex)]) {
        engine::LogError(fmt::format("GetObjectFromPool: no obstacle template for pool index {}", poolIndex));
        return nullptr;
    }
    const auto k = static_cast<size_t>(poolIndex);
    engine::GameObject* obj = nullptr;
    if (HasObjectInPool(poolIndex)) {
        obj = _objectsPool[k][static_cast<size_t>(usedObjects[k])].Get();
    }
    if (!obj) {
        obj = &engine::Instantiate(*ObstacleTemplates[k], Parent ? &Parent->transform() : nullptr);
        if (HasObjectInPool(poolIndex))
            _objectsPool[k][static_cast<size_t>(usedObjects[k])] = obj;  // a slot whose object was destroyed
        else
            _objectsPool[k].emplace_back(obj);
    }
    usedObjects[k] += 1;
    return obj;
}

// Only the last used slot of a list is released, which keeps the objects in use at the front. With
// counts {2, 0, 1} the order is index 2 slot 0, index 0 slot 1, index 0 slot 0, then nullptr.
engine::GameObject* ObstaclesPoolHandler::GetNextToUnload() {
    for (int k = TypesCount - 1; k >= 0; --k) {
        int& used = usedObjects[static_cast<size_t>(k)];
        if (used > 0) {
            used -= 1;
            return _objectsPool[static_cast<size_t>(k)][static_cast<size_t>(used)].Get();
        }
    }
    return nullptr;
}

int ObstaclesPoolHandler::PoolSize(int poolIndex) const {
    if (poolIndex < 0 || poolIndex >= TypesCount) return 0;
    return static_cast<int>(_objectsPool[static_cast<size_t>(poolIndex)].size());
}

}  // namespace quobble

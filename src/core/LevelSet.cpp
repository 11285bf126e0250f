/*
 * Searches a level set's entries from the front and returns a pointer into the vector, valid only
 * while that vector is unchanged.
 */
#include "core/LevelSet.h"

#include <algorithm>

namespace quobble {

const LevelSetObject* LevelSet::GetFirstObject(LevelSetObjectType objectType) const {
    const auto it = std::find_if(LevelSetObjects.begin(), LevelSetObjects.end(),
                                 [objectType](const LevelSetObject& entry) { return entry.ObjectType == objectType; });
    return it == LevelSetObjects.end() ? nullptr : &*it;
}

}  // namespace quobble

/*
 * Reports a refused operation with the object's name, so the log shows which object was hit.
 */
#include "playfield/LevelObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace quobble {

void LevelObject::NotImplemented(const char* operation) const {
    engine::LogError(std::string(operation) + " is not implemented on " + gameObject().name);
}

}  // namespace quobble

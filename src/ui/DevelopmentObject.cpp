/*
 * Switches its own object off in Awake when NDEBUG is defined.
 */
#include "ui/DevelopmentObject.h"

#include "engine/core/GameObject.h"

namespace quobble {

void DevelopmentObject::Awake() {
    if (!IsDevelopmentBuild) gameObject().SetActive(false);
}

}  // namespace quobble

#pragma once
#include "engine/core/Component.h"

namespace quobble {

// Marks an object that exists only in development builds: it hides itself at creation in a
// release build.
class DevelopmentObject : public engine::Component {
public:
#ifdef NDEBUG
    static constexpr bool IsDevelopmentBuild = false;
#else
    static constexpr bool IsDevelopmentBuild = true;
#endif

    void Awake() override;
};

}  // namespace quobble

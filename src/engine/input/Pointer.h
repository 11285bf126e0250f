#pragma once
#include <functional>
#include <glm/glm.hpp>

namespace engine {

// One finger (or the mouse, as pointer 0) in screen coordinates (see Screen.h).
struct PointerEvent {
    enum class Phase { Down, Move, Up, Cancel };
    int pointerId = 0;
    Phase phase = Phase::Down;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};  // movement since this pointer's previous event
};

// Where pointer events go, in this order: the UI first (it answers true when a widget took the
// pointer, and keeps it until the pointer goes up), then the colliders of the world.
struct PointerRouting {
    static inline std::function<bool(const PointerEvent&)> ui;
    static inline std::function<void(const PointerEvent&)> world;
};

}  // namespace engine

#pragma once

namespace engine {

// The drawable area in pixels. Screen coordinates have their origin at the bottom-left corner,
// x to the right and y up. The window backend keeps these current; headless runs keep the
// reference portrait size.
struct Screen {
    static inline int width = 1080;
    static inline int height = 1920;
    static inline float dpi = 160.0f;
};

}  // namespace engine

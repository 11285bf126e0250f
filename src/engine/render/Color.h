#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string_view>

namespace engine {

// Colours are four floats (r, g, b, a) from 0 to 1.
using Color = glm::vec4;

namespace Colors {
inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color black{0, 0, 0, 1};
inline constexpr Color clear{0, 0, 0, 0};
inline constexpr Color red{1, 0, 0, 1};
inline constexpr Color green{0, 1, 0, 1};
inline constexpr Color blue{0, 0, 1, 1};
inline constexpr Color yellow{1, 0.92156863f, 0.015686275f, 1};
inline constexpr Color cyan{0, 1, 1, 1};
inline constexpr Color magenta{1, 0, 1, 1};
inline constexpr Color grey{0.5f, 0.5f, 0.5f, 1};
}  // namespace Colors

// "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or a colour name of the rich-text tags ("yellow", "red",
// "lime", ...). Nothing for anything else.
std::optional<Color> ParseHtmlColor(std::string_view text);

// A colour from 0-255 channels.
inline Color Color32(int r, int g, int b, int a = 255) {
    return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

}  // namespace engine

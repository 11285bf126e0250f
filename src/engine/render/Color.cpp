/*
 * Turns a colour written as text into a Color: a leading # selects hex digits, anything else is
 * looked up by name without regard to case. Each failure, be it empty text, a bad digit, a wrong
 * length or an unknown name, gives nullopt, so callers can tell it from black.
 */
#include "engine/render/Color.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace engine {
namespace {

struct NamedColor {
    std::string_view name;
    Color color;
};

// The colour names rich text accepts.
constexpr std::array kNamed{
    NamedColor{"aqua", {0, 1, 1, 1}},           NamedColor{"black", {0, 0, 0, 1}},
    NamedColor{"blue", {0, 0, 1, 1}},           NamedColor{"brown", {0.647f, 0.165f, 0.165f, 1}},
    NamedColor{"cyan", {0, 1, 1, 1}},           NamedColor{"darkblue", {0, 0, 0.627f, 1}},
    NamedColor{"fuchsia", {1, 0, 1, 1}},        NamedColor{"green", {0, 0.502f, 0, 1}},
    NamedColor{"grey", {0.502f, 0.502f, 0.502f, 1}}, NamedColor{"gray", {0.502f, 0.502f, 0.502f, 1}},
    NamedColor{"lightblue", {0.678f, 0.847f, 0.902f, 1}}, NamedColor{"lime", {0, 1, 0, 1}},
    NamedColor{"magenta", {1, 0, 1, 1}},        NamedColor{"maroon", {0.502f, 0, 0, 1}},
    NamedColor{"navy", {0, 0, 0.502f, 1}},      NamedColor{"olive", {0.502f, 0.502f, 0, 1}},
    NamedColor{"orange", {1, 0.647f, 0, 1}},    NamedColor{"purple", {0.502f, 0, 0.502f, 1}},
    NamedColor{"red", {1, 0, 0, 1}},            NamedColor{"silver", {0.753f, 0.753f, 0.753f, 1}},
    NamedColor{"teal", {0, 0.502f, 0.502f, 1}}, NamedColor{"white", {1, 1, 1, 1}},
    NamedColor{"yellow", {1, 1, 0, 1}},
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() == '#') {
        const std::string_view hex = text.substr(1);
        std::array<int, 8> d{};
        // The size test runs before the write, so a ninth digit is refused and never stored past
        // the array.
        for (size_t i = 0; i < hex.size(); ++i)
            if (i >= d.size() || (d[i] = HexDigit(hex[i])) < 0) return std::nullopt;
        switch (hex.size()) {
        case 3:
        case 4: {
            Color c{1, 1, 1, 1};
            // One digit stands for itself doubled, as f * 17 = 255: #f80 gives 1, 136 / 255 and 0.
            // Without a fourth digit alpha stays 1.
            for (size_t i = 0; i < hex.size(); ++i) c[static_cast<int>(i)] = d[i] * 17 / 255.0f;
            return c;
        }
        case 6:
        case 8: {
            Color c{1, 1, 1, 1};
            // Digits pair up high first: the 80 in #ff8000 is 8 * 16 + 0 = 128, about 0.502.
            for (size_t i = 0; i < hex.size() / 2; ++i) c[static_cast<int>(i)] = (d[2 * i] * 16 + d[2 * i + 1]) / 255.0f;
            return c;
        }
        default:
            // Lengths such as 5 or 7, and a lone #, end here.
            return std::nullopt;
        }
    }
    std::string lower(text);
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // beyond ASCII can have as plain char.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const auto& n : kNamed)
        if (n.name == lower) return n.color;
    return std::nullopt;
}

}  // namespace engine

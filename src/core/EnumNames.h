#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace quobble {

// The text form of an enumeration, as the content files and the log write it.
template <class E, std::size_t N>
struct EnumNames {
    std::array<std::pair<E, std::string_view>, N> entries;

    // "" for a value that has no name.
    constexpr std::string_view Name(E value) const {
        for (const auto& [v, name] : entries)
            if (v == value) return name;
        return {};
    }
    constexpr std::optional<E> Parse(std::string_view name) const {
        for (const auto& [v, text] : entries)
            if (text == name) return v;
        return std::nullopt;
    }
};

}  // namespace quobble

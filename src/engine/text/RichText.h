#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

// A piece of text with one style, as the rich-text tags leave it.
struct TextRun {
    std::u32string text;
    Color color{1, 1, 1, 1};
    float size = 0;  // font size of the run
    bool bold = false;
    bool italic = false;
    bool operator==(const TextRun&) const = default;
};

// Splits marked-up text into runs. Tags: <color=#95ff5c>, <color=#rrggbbaa>, <color=yellow> (or
// <color="yellow">) ... </color>, <b>...</b>, <i>...</i>, <size=40>...</size>. Tags nest; a closing
// tag ends the innermost tag of its kind. Anything that is not a well-formed tag (an unknown name,
// a bad value, a stray '<') is shown as written. Invalid UTF-8 bytes become U+FFFD.
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, float baseSize, bool richText = true);

// The text without its tags, as a player would read it (log files, accessibility).
std::string StripRichText(std::string_view text);

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace engine

/*
 * Turns marked-up UTF-8 into runs of code points that each carry one resolved style, and converts
 * between UTF-8 and UTF-32. ParseRichText walks the bytes once: a '<' with a '>' after it goes
 * through ParseTag, and an accepted tag changes a list of open tags from which the current style
 * is worked out again. Everything else, refused tags included, is decoded by NextCodePoint and
 * added to the current run. No state outlives a call.
 */
#include "engine/text/RichText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <optional>

namespace engine {
namespace {

enum class TagKind { Color, Bold, Italic, Size };

// Only the field that matches kind means anything: color for Color, size for Size, neither for
// Bold and Italic.
struct OpenTag {
    TagKind kind;
    Color color{};
    float size = 0;
};

// For a closing tag only open.kind is set; it names which kind of tag to end.
struct Tag {
    bool closing = false;
    OpenTag open;
};

// A percentage is taken of the base size, not of an enclosing size tag: with a base of 40, "150%"
// gives 60 even inside <size=20>.
std::optional<float> ParseSize(std::string_view value, float baseSize) {
    bool percent = false;
    if (!value.empty() && value.back() == '%') {
        percent = true;
        value.remove_suffix(1);
    }
    // Plain decimal digits only (no sign, space, hex, inf or nan); strtof, as the web build's C++
    // library has no floating-point from_chars.
    if (value.empty() || !(std::isdigit(static_cast<unsigned char>(value.front())) || value.front() == '.'))
        return std::nullopt;
    // strtof needs a terminating zero, which a string_view into the middle of the text does not
    // have.
    const std::string text(value);
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // The number must fill the whole value, so "40px" is refused, as are a lone ".", zero and
    // numbers too large for a float.
    if (end != text.c_str() + text.size() || !std::isfinite(v) || v <= 0) return std::nullopt;
    return percent ? baseSize * v / 100.0f : v;
}

// The tag between '<' and '>', or nothing when it is not one rich text knows.
std::optional<Tag> ParseTag(std::string_view body, float baseSize) {
    Tag tag;
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    std::string_view name = body, value;
    if (auto eq = body.find('='); eq != std::string_view::npos) {
        name = body.substr(0, eq);
        value = body.substr(eq + 1);
        // The length check keeps a single quote character from counting as both the opening and
        // the closing one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    }
    if (tag.closing) {
        // A closing tag takes no value; looking for '=' in the body also refuses "</color=>",
        // whose value is empty.
        if (!value.empty() || body.find('=') != std::string_view::npos) return std::nullopt;
        if (name == "color") tag.open.kind = TagKind::Color;
        else if (name == "b") tag.open.kind = TagKind::Bold;
        else if (name == "i") tag.open.kind = TagKind::Italic;
        else if (name == "size") tag.open.kind = TagKind::Size;
        else return std::nullopt;
        return tag;
    }
    // The name is cut at '=', so the whole body is compared too; otherwise "<b=1>" would pass as
    // bold.
    if (name == "b" && body == "b") {
        tag.open.kind = TagKind::Bold;
    } else if (name == "i" && body == "i") {
        tag.open.kind = TagKind::Italic;
    } else if (name == "color") {
        auto c = ParseHtmlColor(value);
        if (!c) return std::nullopt;
        tag.open = {TagKind::Color, *c, 0};
    } else if (name == "size") {
        auto s = ParseSize(value, baseSize);
        if (!s) return std::nullopt;
        tag.open = {TagKind::Size, {}, *s};
    } else {
        return std::nullopt;
    }
    return tag;
}

// One code point from the front of text; invalid sequences give U+FFFD and consume one byte.
char32_t NextCodePoint(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    // The high bits of the lead byte give the sequence length; 0 marks a byte that cannot start
    // one, such as a stray continuation byte.
    int length = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the lead byte. For C3 A9 the length is 2, 0xC3 & 0x1F is
    // 3, and (3 << 6) | 0x29 gives U+00E9.
    char32_t cp = length == 1 ? b0 : b0 & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const unsigned char b = byte(i + k);
        // Only the lead byte is dropped here, so the byte that broke the sequence is read again as
        // a start: C3 41 gives U+FFFD and then 'A'.
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Smallest code point that needs each length, indexed by length. It refuses overlong forms: C0
    // 80 decodes to 0, below 0x80.
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    i += length;
    if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    // Every code point uses at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) out.push_back(NextCodePoint(text, i));
    return out;
}

// Values are not checked: surrogates or numbers above U+10FFFF would be written as invalid UTF-8.
// NextCodePoint never yields such values.
std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, float baseSize, bool richText) {
    std::vector<TextRun> runs;
    std::vector<OpenTag> open;
    TextRun style{{}, baseColor, baseSize, false, false};

    // Rebuilds the style from the base by replaying the open tags in order. Later ones win, so
    // closing an inner colour brings the outer one back.
    const auto restyle = [&] {
        style.color = baseColor;
        style.size = baseSize;
        style.bold = style.italic = false;
        for (const OpenTag& t : open) {
            if (t.kind == TagKind::Color) style.color = t.color;
            if (t.kind == TagKind::Size) style.size = t.size;
            if (t.kind == TagKind::Bold) style.bold = true;
            if (t.kind == TagKind::Italic) style.italic = true;
        }
    };
    // A run starts only when a character arrives in a different style, so no run is empty, and
    // "a<b></b>c" stays one run.
    const auto append = [&](char32_t c) {
        if (runs.empty() || runs.back().color != style.color || runs.back().size != style.size ||
            runs.back().bold != style.bold || runs.back().italic != style.italic)
            runs.push_back({{}, style.color, style.size, style.bold, style.italic});
        runs.back().text.push_back(c);
    };

    for (size_t i = 0; i < text.size();) {
        if (richText && text[i] == '<') {
            // In "1 < 2 <b>x" the first '<' pairs with the only '>', and " 2 <b" is refused. Just
            // that '<' is then shown, and the real tag is still found later.
            const size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                if (auto tag = ParseTag(text.substr(i + 1, close - i - 1), baseSize)) {
                    bool applied = true;
                    if (!tag->closing) {
                        open.push_back(tag->open);
                    } else {
                        // Searching from the back finds the innermost tag of the kind. Tags may
                        // overlap: after "<b><i>x</b>" the text stays italic.
                        auto it = std::find_if(open.rbegin(), open.rend(),
                                               [&](const OpenTag& t) { return t.kind == tag->open.kind; });
                        // A closing tag with nothing to close is shown as written.
                        if (it == open.rend()) applied = false;
                        else open.erase(std::next(it).base());
                    }
                    if (applied) {
                        restyle();
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        append(NextCodePoint(text, i));
    }
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::u32string plain;
    // The colour and size are placeholders, as only the text of the runs is kept.
    for (const TextRun& run : ParseRichText(text, Colors::white, 1.0f)) plain += run.text;
    return EncodeUtf8(plain);
}

}  // namespace engine

/*
 * Writes edited level sets back into the JSON text they were read from, copying the old characters
 * wherever a set or entry is unchanged. A small scanner finds where values begin and end, and the
 * new text is spliced together from those positions. WriteLevelSets works down from the list of
 * sets to single entries through PatchedSet, and writes fresh text at the level where old text and
 * old data no longer pair up. RenumberRounds uses the same scanner on the level table, whose rows
 * refer to the sets by index.
 */
#include "core/LevelSetTable.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

namespace quobble::LevelSetTable {
namespace {

// Offsets into one particular text. They are wrong as soon as that text changes, so edits are
// gathered first and applied together.
struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;  // one past the last character
};

// Has to be npos itself, because IndentAt also compares the result of rfind with it.
constexpr std::size_t None = std::string::npos;

std::size_t SkipSpace(const std::string& t, std::size_t i) {
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r')) ++i;
    return i;
}

// Expects i on the opening quote and answers one past the closing one. A backslash skips the
// character after it, so the six characters "a\"b" are one string and the result is i + 6.
std::size_t SkipString(const std::string& t, std::size_t i) {
    for (++i; i < t.size(); ++i) {
        if (t[i] == '\\') ++i;
        else if (t[i] == '"') return i + 1;
    }
    return None;
}

// One past the JSON value that starts at i; None when the text breaks off.
std::size_t SkipValue(const std::string& t, std::size_t i) {
    if (i >= t.size()) return None;
    if (t[i] == '"') return SkipString(t, i);
    if (t[i] == '[' || t[i] == '{') {
        // Counts both kinds of bracket together without checking that they pair. Strings are
        // jumped over whole, so brackets inside them do not count: [1,{"a":"]"}] takes the depth
        // through 1, 2, 1 and 0.
        int depth = 0;
        while (i < t.size()) {
            const char c = t[i];
            if (c == '"') {
                i = SkipString(t, i);
                if (i == None) return None;
                continue;
            }
            if (c == '[' || c == '{') ++depth;
            if (c == ']' || c == '}') {
                if (--depth == 0) return i + 1;
            }
            ++i;
        }
        return None;
    }
    // Numbers, true, false and null have no closing mark, so they run up to the next separator,
    // bracket or space, or to the end of the text.
    while (i < t.size() && std::string_view(",]} \t\r\n").find(t[i]) == std::string_view::npos)
        ++i;
    return i;
}

// The elements of the array whose '[' is at `open`, and the position of its ']'.
std::optional<std::vector<Span>> Elements(const std::string& t, std::size_t open, std::size_t& close) {
    // For [1, 22] at position 0 the spans are 1 to 2 and 4 to 6, and close is 6. An empty array
    // gives an empty list, while nullopt means the text could not be followed; close is set only
    // on success.
    if (open >= t.size() || t[open] != '[') return std::nullopt;
    std::vector<Span> spans;
    std::size_t i = SkipSpace(t, open + 1);
    if (i < t.size() && t[i] == ']') {
        close = i;
        return spans;
    }
    while (i < t.size()) {
        const std::size_t end = SkipValue(t, i);
        if (end == None) return std::nullopt;
        spans.push_back({i, end});
        i = SkipSpace(t, end);
        if (i < t.size() && t[i] == ']') {
            close = i;
            return spans;
        }
        if (i >= t.size() || t[i] != ',') return std::nullopt;
        i = SkipSpace(t, i + 1);
    }
    return std::nullopt;
}

// The member `key` of the object whose '{' is at `open`: the span from its key to the end of its
// value, and the value's own span.
struct Member {
    Span whole;
    Span value;
};
// Looks at the object's own members only, since SkipValue jumps over nested ones. An absent key
// and text that cannot be followed both give nullopt.
std::optional<Member> FindMember(const std::string& t, std::size_t open, const std::string& key) {
    if (open >= t.size() || t[open] != '{') return std::nullopt;
    std::size_t i = SkipSpace(t, open + 1);
    while (i < t.size() && t[i] == '"') {
        const std::size_t keyEnd = SkipString(t, i);
        if (keyEnd == None) return std::nullopt;
        // Cuts off both quotes: a key "ab" starting at 1 has keyEnd 5, so 5 - 1 - 2 = 2 characters
        // are taken from 2. Escapes are compared as written, not decoded.
        const std::string name = t.substr(i + 1, keyEnd - i - 2);
        std::size_t colon = SkipSpace(t, keyEnd);
        if (colon >= t.size() || t[colon] != ':') return std::nullopt;
        const std::size_t valueBegin = SkipSpace(t, colon + 1);
        const std::size_t valueEnd = SkipValue(t, valueBegin);
        if (valueEnd == None) return std::nullopt;
        if (name == key) return Member{{i, valueEnd}, {valueBegin, valueEnd}};
        i = SkipSpace(t, valueEnd);
        if (i < t.size() && t[i] == ',') i = SkipSpace(t, i + 1);
    }
    return std::nullopt;
}

// The spaces in front of position i on its line.
std::string IndentAt(const std::string& t, std::size_t i) {
    // If other text stands between the line's start and i, the result is still the indentation of
    // that line, which is what a member's value needs.
    const std::size_t line = t.rfind('\n', i == 0 ? 0 : i - 1);
    const std::size_t from = line == None ? 0 : line + 1;
    std::size_t end = from;
    while (end < i && (t[end] == ' ' || t[end] == '\t')) ++end;
    return t.substr(from, end - from);
}

std::string Number(float v, bool oneDecimal) {
    if (v == 0.0f) v = 0.0f;  // no "-0"
    // One decimal rounds, so 1.26 is written as 1.3; the other form is the shortest text that
    // reads back as the same float.
    return oneDecimal ? fmt::format("{:.1f}", v) : fmt::format("{}", v);
}

// Main components with one decimal, the ones that are nearly always 0 or 1 as plain numbers, as
// the shipped table has them.
std::string Vector(glm::vec3 v, glm::bvec3 oneDecimal) {
    return fmt::format("[{}, {}, {}]", Number(v.x, oneDecimal.x), Number(v.y, oneDecimal.y), Number(v.z, oneDecimal.z));
}

bool SameAi(const std::optional<AIDataSet>& a, const std::optional<AIDataSet>& b) {
    // Two absent sets are equal, one absent set is a difference. The comparison below needs both
    // to be present.
    if (!a || !b) return !a && !b;
    // Covers the same members that AiDataText writes. One added there but not here could change
    // without its old text being replaced.
    return a->LaunchDirection == b->LaunchDirection && a->RandPoint == b->RandPoint && a->RandForce == b->RandForce &&
           a->RandLaunchDelay == b->RandLaunchDelay && a->BaseForce == b->BaseForce &&
           a->MaxLaunchDelay == b->MaxLaunchDelay && a->MaxPointDist == b->MaxPointDist && a->MaxForce == b->MaxForce;
}

std::string Join(const std::vector<std::string>& parts, const std::string& separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? separator : "") + parts[i];
    return out;
}

// A whole set in the shipped layout; `indent` is that of its braces.
std::string SetText(const LevelSet& set, const std::string& indent) {
    // The opening brace gets no indent of its own because the caller has already placed it;
    // members stand two spaces further in and entries four.
    std::vector<std::string> entries;
    for (const LevelSetObject& entry : set.LevelSetObjects) entries.push_back(EntryText(entry));
    std::string text = "{\n" + indent + "  \"LevelSetObjects\": [";
    if (!entries.empty()) text += "\n" + indent + "    " + Join(entries, ",\n" + indent + "    ") + "\n" + indent + "  ";
    text += "]";
    if (set.AiData) text += ",\n" + indent + "  \"AiData\": " + AiDataText(*set.AiData);
    return text + "\n" + indent + "}";
}

std::string WholeFile(const std::vector<LevelSet>& sets) {
    std::vector<std::string> blocks;
    for (const LevelSet& set : sets) blocks.push_back(SetText(set, "    "));
    // Without this case an empty list would get line breaks between its brackets.
    if (blocks.empty()) return "{\n  \"LevelSets\": []\n}\n";
    return "{\n  \"LevelSets\": [\n    " + Join(blocks, ",\n    ") + "\n  ]\n}\n";
}

struct Replacement {
    Span span;
    std::string text;
};

// The spans are positions in t, must lie inside within and must not overlap; sorting lets callers
// add them in any order. With t = abcdef, within 1 to 5 and 2 to 3 replaced by X, the result is
// bXde. A span of no length inserts.
std::string Apply(const std::string& t, Span within, std::vector<Replacement> replacements) {
    std::string out;
    std::size_t at = within.begin;
    std::sort(replacements.begin(), replacements.end(),
              [](const Replacement& a, const Replacement& b) { return a.span.begin < b.span.begin; });
    for (const Replacement& r : replacements) {
        out += t.substr(at, r.span.begin - at) + r.text;
        at = r.span.end;
    }
    return out + t.substr(at, within.end - at);
}

// A changed set written over its old text: unchanged entries and AiData keep theirs.
std::optional<std::string> PatchedSet(const std::string& t, Span block, const LevelSet& old, const LevelSet& set) {
    const auto objects = FindMember(t, block.begin, "LevelSetObjects");
    if (!objects) return std::nullopt;
    std::size_t close = 0;
    const auto entrySpans = Elements(t, objects->value.begin, close);
    // Entry k of the old data must be entry k of the text. When the counts differ that pairing is
    // lost, and the caller writes the whole set anew.
    if (!entrySpans || entrySpans->size() != old.LevelSetObjects.size()) return std::nullopt;
    const std::string braceIndent = IndentAt(t, block.begin);
    const std::string entryIndent = entrySpans->empty() ? braceIndent + "    " : IndentAt(t, entrySpans->front().begin);
    std::string separator = ",\n" + entryIndent;
    // The text between the first two entries becomes the separator for the whole list, so a
    // patched list ends up evenly spaced.
    if (entrySpans->size() >= 2) separator = t.substr((*entrySpans)[0].end, (*entrySpans)[1].begin - (*entrySpans)[0].end);
    std::vector<std::string> entries;
    for (std::size_t k = 0; k < set.LevelSetObjects.size(); ++k) {
        // Entries are compared by position, not searched for. Taking out the first one therefore
        // shifts the others, and those that differ from their new neighbour in the old list are
        // written afresh.
        const bool kept = k < old.LevelSetObjects.size() && SameEntry(set.LevelSetObjects[k], old.LevelSetObjects[k]);
        entries.push_back(kept ? t.substr((*entrySpans)[k].begin, (*entrySpans)[k].end - (*entrySpans)[k].begin)
                               : EntryText(set.LevelSetObjects[k]));
    }
    std::string list = "[";
    if (!entries.empty()) {
        // The old spacing after the opening bracket and before the closing one is kept; a list
        // that was empty has none to copy, so it is made from the indentation.
        const std::string lead = entrySpans->empty() ? "\n" + entryIndent
                                                      : t.substr(objects->value.begin + 1,
                                                                 entrySpans->front().begin - objects->value.begin - 1);
        const std::string trail = entrySpans->empty() ? "\n" + IndentAt(t, objects->whole.begin)
                                                       : t.substr(entrySpans->back().end, close - entrySpans->back().end);
        list += lead + Join(entries, separator) + trail;
    }
    list += "]";
    std::vector<Replacement> replacements{{objects->value, list}};

    if (!SameAi(old.AiData, set.AiData)) {
        const auto ai = FindMember(t, block.begin, "AiData");
        if (ai && set.AiData) {
            replacements.push_back({ai->value, AiDataText(*set.AiData)});
        } else if (ai) {
            // Take the member out with the comma in front of it.
            std::size_t from = ai->whole.begin;
            while (from > block.begin && t[from - 1] != ',') --from;
            replacements.push_back({{from - 1, ai->whole.end}, ""});
        } else if (set.AiData) {
            const std::string memberIndent = IndentAt(t, objects->whole.begin);
            // An empty span at the end of the list's value inserts there. It touches the replaced
            // list without overlapping it, and sorts behind it because it begins later.
            replacements.push_back({{objects->value.end, objects->value.end},
                                    ",\n" + memberIndent + "\"AiData\": " + AiDataText(*set.AiData)});
        }
    }
    return Apply(t, block, std::move(replacements));
}

}  // namespace

// Floats are compared exactly, so even a change too small to show after rounding counts as a
// difference.
bool SameEntry(const LevelSetObject& a, const LevelSetObject& b) {
    return a.ObjectType == b.ObjectType && a.Position == b.Position && a.Rotation == b.Rotation && a.Scale == b.Scale;
}

bool SameSet(const LevelSet& a, const LevelSet& b) {
    // Equal sizes are established first, as the loop indexes both lists. Order matters: the same
    // entries rearranged make a different set.
    if (a.LevelSetObjects.size() != b.LevelSetObjects.size() || !SameAi(a.AiData, b.AiData)) return false;
    for (std::size_t k = 0; k < a.LevelSetObjects.size(); ++k)
        if (!SameEntry(a.LevelSetObjects[k], b.LevelSetObjects[k])) return false;
    return true;
}

std::string EntryText(const LevelSetObject& entry) {
    std::string text = fmt::format(R"({{"ObjectType": "{}", "Position": {})",
                                   kLevelSetObjectTypeNames.Name(entry.ObjectType),
                                   Vector(entry.Position, {true, true, false}));
    // Rotation and Scale are left out when they equal the defaults of LevelSetObject, which is
    // also why the closing brace is added last.
    if (entry.Rotation != glm::vec3(0.0f)) text += ", \"Rotation\": " + Vector(entry.Rotation, {false, false, true});
    if (entry.Scale != glm::vec3(1.0f)) text += ", \"Scale\": " + Vector(entry.Scale, {true, true, false});
    return text + "}";
}

std::string AiDataText(const AIDataSet& ai) {
    // The doubled braces are fmt's way to write a literal one. LaunchDirection is rounded to four
    // decimals.
    return fmt::format(R"({{"LaunchDirection": [{:.4f}, {:.4f}], "RandPoint": {}, "RandForce": {}, )"
                       R"("RandLaunchDelay": {}, "BaseForce": {}, "MaxLaunchDelay": {}, "MaxPointDist": {}, )"
                       R"("MaxForce": {}}})",
                       ai.LaunchDirection.x, ai.LaunchDirection.y, ai.RandPoint, ai.RandForce, ai.RandLaunchDelay,
                       ai.BaseForce, ai.MaxLaunchDelay, ai.MaxPointDist, ai.MaxForce);
}

// read must be the sets as parsed from text, in its order. origin[i] names the entry of read that
// sets[i] came from, with a negative number for a new set. With three old sets and origin {2, 0,
// -1}, the result holds old block 2, old block 0 and a fresh block, and old block 1 disappears.
std::string WriteLevelSets(const std::string& text, const std::vector<LevelSet>& read, const std::vector<LevelSet>& sets,
                           const std::vector<int>& origin) {
    const std::size_t root = SkipSpace(text, 0);
    const auto member = FindMember(text, root, "LevelSets");
    std::size_t close = 0;
    const auto spans = member ? Elements(text, member->value.begin, close) : std::nullopt;
    // When the text cannot be followed or holds another number of sets than read, no block can be
    // matched, so the whole file is written from the data alone.
    if (!spans || spans->size() != read.size()) return WholeFile(sets);

    const std::size_t open = member->value.begin;
    const std::string indent = spans->empty() ? IndentAt(text, member->whole.begin) + "  " : IndentAt(text, spans->front().begin);
    std::string separator = ",\n" + indent;
    if (spans->size() >= 2) separator = text.substr((*spans)[0].end, (*spans)[1].begin - (*spans)[0].end);
    std::vector<std::string> blocks;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        // An origin list shorter than sets is allowed; the sets beyond its end count as new.
        const int o = i < origin.size() ? origin[i] : -1;
        if (o < 0 || o >= static_cast<int>(read.size())) {
            blocks.push_back(SetText(sets[i], indent));
            continue;
        }
        const Span block = (*spans)[static_cast<std::size_t>(o)];
        if (SameSet(sets[i], read[static_cast<std::size_t>(o)])) {
            blocks.push_back(text.substr(block.begin, block.end - block.begin));
        } else if (auto patched = PatchedSet(text, block, read[static_cast<std::size_t>(o)], sets[i])) {
            blocks.push_back(std::move(*patched));
        } else {
            blocks.push_back(SetText(sets[i], indent));
        }
    }
    std::string list = "[";
    if (!blocks.empty()) {
        const std::string lead = spans->empty() ? "\n" + indent : text.substr(open + 1, spans->front().begin - open - 1);
        const std::string trail = spans->empty() ? "\n" + IndentAt(text, member->whole.begin)
                                                  : text.substr(spans->back().end, close - spans->back().end);
        list += lead + Join(blocks, separator) + trail;
    }
    list += "]";
    // The new list brings its own brackets, so the old ones at open and close are both left out.
    // The text around them is kept as it was.
    return text.substr(0, open) + list + text.substr(close + 1);
}

// newIndex[old] is the new position of a set, negative if it was deleted. After deleting set 1 of
// 3 it is {0, -1, 1}: a row with [0, 2] becomes [0, 1], and a row that plays set 1 stops the
// renumbering with a problem.
std::optional<std::string> RenumberRounds(const std::string& text, const std::vector<int>& newIndex,
                                          std::string& problem) {
    const std::size_t root = SkipSpace(text, 0);
    const auto member = FindMember(text, root, "dataArray");
    std::size_t close = 0;
    const auto rows = member ? Elements(text, member->value.begin, close) : std::nullopt;
    if (!rows) {
        problem = "levels.json: cannot be followed to renumber its rounds";
        return std::nullopt;
    }
    std::vector<Replacement> replacements;
    for (std::size_t r = 0; r < rows->size(); ++r) {
        const auto objectset = FindMember(text, (*rows)[r].begin, "objectset");
        if (!objectset) continue;
        // The last argument turns exceptions off; a list that does not parse gives a discarded
        // value, which is no array, so its row is skipped.
        const auto list = nlohmann::json::parse(
            text.substr(objectset->value.begin, objectset->value.end - objectset->value.begin), nullptr, false);
        if (!list.is_array()) continue;
        std::vector<std::string> numbers;
        bool changed = false;
        for (const auto& value : list) {
            if (!value.is_number_integer()) return text;  // the check names it
            const int old = value.get<int>();
            int now = old;
            // A number outside newIndex has no new position and stays as it is.
            if (old >= 0 && old < static_cast<int>(newIndex.size())) now = newIndex[static_cast<std::size_t>(old)];
            if (now < 0) {
                problem = fmt::format("levels.json: row {}: field \"objectset\": plays level set {}, which is deleted; "
                                      "take it out of the row first",
                                      r, old);
                return std::nullopt;
            }
            changed = changed || now != old;
            numbers.push_back(std::to_string(now));
        }
        // Rows whose numbers stay the same keep their own spacing.
        if (changed) replacements.push_back({objectset->value, "[" + Join(numbers, ", ") + "]"});
    }
    // Applied once at the end, because the spans refer to the text before any replacement.
    return Apply(text, {0, text.size()}, std::move(replacements));
}

}  // namespace quobble::LevelSetTable

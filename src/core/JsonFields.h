#pragma once
#include <fmt/format.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/EnumNames.h"

namespace quobble {

// The text with every byte that is not printable ASCII (a control character, a broken or any other
// UTF-8 sequence) shown as \xNN: a problem line stays one readable line whatever a file holds.
std::string PrintableText(std::string_view text);

// Reads the fields of one JSON object of a content file. Each field that is missing, of the wrong
// type or out of range adds one problem line naming the place and the field
// ("levels.json: row 12: field \"limit\": must be at least 1") and leaves its target unchanged;
// the reader answers whether the value was taken. Optional fields may be absent.
class JsonFields {
public:
    // where names the object, e.g. "levels.json: row 12".
    JsonFields(const nlohmann::json& object, std::string where, std::vector<std::string>& problems);

    bool Int(std::string_view field, int& out, int min, int max) { return ReadInt(field, out, min, max, true); }
    bool OptionalInt(std::string_view field, int& out, int min, int max) { return ReadInt(field, out, min, max, false); }
    bool Float(std::string_view field, float& out, float min, float max) { return ReadFloat(field, out, min, max, true); }
    bool OptionalFloat(std::string_view field, float& out, float min, float max) {
        return ReadFloat(field, out, min, max, false);
    }
    bool Text(std::string_view field, std::string& out) { return ReadText(field, out, true); }
    bool OptionalText(std::string_view field, std::string& out) { return ReadText(field, out, false); }
    bool Bool(std::string_view field, bool& out);
    // A list of whole numbers; the caller checks what they refer to.
    bool IntList(std::string_view field, std::vector<int>& out);
    // Lists of 2 or 3 numbers, every component within min … max.
    bool Vec2(std::string_view field, glm::vec2& out, glm::vec2 min, glm::vec2 max, bool required = true);
    bool Vec3(std::string_view field, glm::vec3& out, glm::vec3 min, glm::vec3 max, bool required = true);
    // Four numbers r, g, b, a from 0 to 1.
    bool Colour(std::string_view field, glm::vec4& out, bool required = true);
    // The field as a JSON array or object; nullptr (with a problem when required) otherwise.
    const nlohmann::json* Array(std::string_view field, bool required = true);
    const nlohmann::json* Object(std::string_view field, bool required = true);

    template <class E, std::size_t N>
    bool Enum(std::string_view field, E& out, const EnumNames<E, N>& names, bool required = true) {
        const nlohmann::json* value = Find(field, required);
        if (!value) return false;
        std::string choices;
        for (const auto& entry : names.entries) choices += (choices.empty() ? "" : ", ") + std::string(entry.second);
        if (!value->is_string()) return Fail(field, "must be one of " + choices);
        const auto parsed = names.Parse(value->get_ref<const std::string&>());
        if (!parsed) return Fail(field, fmt::format("\"{}\" is not one of {}", value->get_ref<const std::string&>(), choices));
        out = *parsed;
        return true;
    }

    // Adds a problem about one field, or about the object as a whole.
    void Problem(std::string_view field, std::string_view message);
    void Problem(std::string_view message);
    // Adds a problem for every field of the object that no reader asked for (a misspelt name).
    void ReportUnknownFields();

    bool isObject() const { return object_.is_object(); }
    const std::string& where() const { return where_; }

private:
    const nlohmann::json* Find(std::string_view field, bool required);
    bool Fail(std::string_view field, std::string_view message) {
        Problem(field, message);
        return false;
    }
    bool ReadInt(std::string_view field, int& out, int min, int max, bool required);
    bool ReadFloat(std::string_view field, float& out, float min, float max, bool required);
    bool ReadText(std::string_view field, std::string& out, bool required);
    bool ReadVector(std::string_view field, float* out, int size, const float* min, const float* max, bool required);

    const nlohmann::json& object_;
    std::string where_;
    std::vector<std::string>& problems_;
    std::set<std::string, std::less<>> asked_;
};

}  // namespace quobble

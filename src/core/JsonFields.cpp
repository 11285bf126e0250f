/*
 * Takes typed values out of one JSON object and collects faults as text instead of stopping at the
 * first. A read goes through Find, which notes the field name in asked_, then checks type and
 * range and writes the target last. ReportUnknownFields compares the object with those noted
 * names, so it has to run after the reads, optional ones included. The object and the problem list
 * are held by reference and must outlive the reader.
 */
#include "core/JsonFields.h"

#include <algorithm>
#include <optional>

namespace quobble {
namespace {
// A JSON whole number, with unsigned values beyond the signed range clamped (they are too large
// for any field anyway).
std::optional<int64_t> WholeNumber(const nlohmann::json& value) {
    // A number written with a fraction, such as 3.0, is stored as floating point and is therefore
    // refused, although its value is whole.
    if (!value.is_number_integer()) return std::nullopt;
    // Without the clamp, 18446744073709551615 would turn into -1 and could pass a range check.
    if (value.is_number_unsigned())
        return static_cast<int64_t>(std::min<uint64_t>(value.get<uint64_t>(), std::numeric_limits<int64_t>::max()));
    return value.get<int64_t>();
}
}  // namespace

std::string PrintableText(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative; the cast gives them their value
        // from 0 to 255, so that 0xc3 is written as \xc3.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f)
            out += c;
        else
            out += fmt::format("\\x{:02x}", byte);
    }
    return out;
}

JsonFields::JsonFields(const nlohmann::json& object, std::string where, std::vector<std::string>& problems)
    : object_(object), where_(std::move(where)), problems_(problems) {
    // A value that is no object is reported here once; the reads after it then fail without adding
    // lines of their own.
    if (!object_.is_object()) Problem("must be a JSON object");
}

void JsonFields::Problem(std::string_view field, std::string_view message) {
    // The finished line is escaped, not only the message, because the field name may come from the
    // file as well.
    problems_.push_back(PrintableText(fmt::format("{}: field \"{}\": {}", where_, field, message)));
}

void JsonFields::Problem(std::string_view message) { problems_.push_back(PrintableText(fmt::format("{}: {}", where_, message))); }

void JsonFields::ReportUnknownFields() {
    if (!object_.is_object()) return;
    // A field that was read but refused counts as asked for, so it does not get a second line
    // here.
    for (const auto& [key, value] : object_.items())
        if (!asked_.contains(key)) Problem(key, "unknown field");
}

// The result points into the caller's JSON object. A field holding null counts as found, so it is
// the type check of the calling method that refuses it.
const nlohmann::json* JsonFields::Find(std::string_view field, bool required) {
    asked_.emplace(field);
    if (!object_.is_object()) return nullptr;  // already reported once for the whole object
    const auto it = object_.find(field);
    if (it == object_.end()) {
        if (required) Problem(field, "missing");
        return nullptr;
    }
    return &*it;
}

bool JsonFields::ReadInt(std::string_view field, int& out, int min, int max, bool required) {
    const nlohmann::json* value = Find(field, required);
    if (!value) return false;
    const std::optional<int64_t> number = WholeNumber(*value);
    if (!number) return Fail(field, "must be a whole number");
    // The limits are compared in 64 bits before the narrowing; 4294967297 cast to int first would
    // typically become 1 and pass.
    if (*number < min) return Fail(field, fmt::format("must be at least {}", min));
    if (*number > max) return Fail(field, fmt::format("must be at most {}", max));
    out = static_cast<int>(*number);
    return true;
}

bool JsonFields::ReadFloat(std::string_view field, float& out, float min, float max, bool required) {
    const nlohmann::json* value = Find(field, required);
    if (!value) return false;
    if (!value->is_number()) return Fail(field, "must be a number");
    const double number = value->get<double>();
    if (number < min) return Fail(field, fmt::format("must be at least {}", min));
    if (number > max) return Fail(field, fmt::format("must be at most {}", max));
    out = static_cast<float>(number);
    return true;
}

bool JsonFields::ReadText(std::string_view field, std::string& out, bool required) {
    const nlohmann::json* value = Find(field, required);
    if (!value) return false;
    if (!value->is_string()) return Fail(field, "must be text");
    out = value->get<std::string>();
    return true;
}

bool JsonFields::Bool(std::string_view field, bool& out) {
    const nlohmann::json* value = Find(field, true);
    if (!value) return false;
    if (!value->is_boolean()) return Fail(field, "must be true or false");
    out = value->get<bool>();
    return true;
}

bool JsonFields::IntList(std::string_view field, std::vector<int>& out) {
    const nlohmann::json* value = Find(field, true);
    if (!value) return false;
    if (!value->is_array()) return Fail(field, "must be a list of whole numbers");
    // Collected aside so that a bad item late in the list leaves the caller's vector untouched. An
    // empty list is accepted and empties the target.
    std::vector<int> numbers;
    for (const auto& item : *value) {
        const std::optional<int64_t> number = WholeNumber(item);
        if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
            return Fail(field, "must be a list of whole numbers");
        numbers.push_back(static_cast<int>(*number));
    }
    out = std::move(numbers);
    return true;
}

// The pointers out, min and max must each cover size floats, and size may be at most 3, the room
// in the local buffer.
bool JsonFields::ReadVector(std::string_view field, float* out, int size, const float* min, const float* max,
                            bool required) {
    static constexpr const char* kComponents[] = {"x", "y", "z"};
    const nlohmann::json* value = Find(field, required);
    if (!value) return false;
    bool numbers = value->is_array() && static_cast<int>(value->size()) == size;
    // The loop runs only if the shape was right and stops at the first item that is no number, so
    // the item access never leaves the list.
    for (int i = 0; numbers && i < size; ++i) numbers = (*value)[i].is_number();
    if (!numbers) return Fail(field, fmt::format("must be a list of {} numbers", size));
    // Buffered so that a z out of range does not leave x and y already overwritten.
    float read[3];
    for (int i = 0; i < size; ++i) {
        const double number = (*value)[i].get<double>();
        if (number < min[i] || number > max[i])
            return Fail(field, fmt::format("{} must be between {} and {}", kComponents[i], min[i], max[i]));
        read[i] = static_cast<float>(number);
    }
    std::copy(read, read + size, out);
    return true;
}

bool JsonFields::Vec2(std::string_view field, glm::vec2& out, glm::vec2 min, glm::vec2 max, bool required) {
    // Passing the address of x relies on glm storing the components side by side.
    return ReadVector(field, &out.x, 2, &min.x, &max.x, required);
}

bool JsonFields::Vec3(std::string_view field, glm::vec3& out, glm::vec3 min, glm::vec3 max, bool required) {
    return ReadVector(field, &out.x, 3, &min.x, &max.x, required);
}

bool JsonFields::Colour(std::string_view field, glm::vec4& out, bool required) {
    const nlohmann::json* value = Find(field, required);
    if (!value) return false;
    bool valid = value->is_array() && value->size() == 4;
    // The type test stands first because get<double>() throws on a value such as text.
    for (std::size_t i = 0; valid && i < 4; ++i)
        valid = (*value)[i].is_number() && (*value)[i].get<double>() >= 0.0 && (*value)[i].get<double>() <= 1.0;
    if (!valid) return Fail(field, "must be a colour: 4 numbers r, g, b, a from 0 to 1");
    for (int i = 0; i < 4; ++i) out[i] = (*value)[i].get<float>();
    return true;
}

const nlohmann::json* JsonFields::Array(std::string_view field, bool required) {
    const nlohmann::json* value = Find(field, required);
    // The comma operator drops the false from Fail and yields nullptr. A wrong type is reported
    // for an optional field too; only its absence is silent.
    if (value && !value->is_array()) return Fail(field, "must be a list"), nullptr;
    return value;
}

const nlohmann::json* JsonFields::Object(std::string_view field, bool required) {
    const nlohmann::json* value = Find(field, required);
    if (value && !value->is_object()) return Fail(field, "must be a JSON object"), nullptr;
    return value;
}

}  // namespace quobble

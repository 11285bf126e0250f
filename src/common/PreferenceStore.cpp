/*
 * Holds int and float preferences in memory and mirrors them in a file with one JSON object. Open
 * replaces the values with what Parse reads from the file; the getters then look only at memory,
 * and changes made through the setters or deletions write the whole file at once through Save.
 * Until Open has been given a path, values can be set and read but are not written anywhere.
 */
#include "common/PreferenceStore.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "common/SaveFile.h"
#include "engine/core/Log.h"

namespace quobble {
namespace {

constexpr std::size_t MaxFileBytes = 1 << 20;

}  // namespace

// Values are added as they are read, so after a failure the map may hold some of them; Open clears
// it. The form of the number picks the type: 1 becomes an int, 1.0 a float.
bool PreferenceStore::Parse(const std::string& text, Values& values, std::string& error) {
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        error = "not a JSON object";
        return false;
    }
    for (const auto& [key, value] : document.items()) {
        if (value.is_number_integer()) {
            const auto number = value.get<long long>();
            // One number out of range refuses the whole text: 3000000000 does not fit a 32-bit
            // int.
            if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
                // Dumping the key as JSON adds the quotes and escapes special characters in the
                // message.
                error = nlohmann::json(key).dump() + " is out of the integer range";
                return false;
            }
            values.emplace(key, static_cast<int>(number));
        } else if (value.is_number_float()) {
            // A double beyond the float range has no float to become.
            const double number = value.get<double>();
            // Written as a negated comparison so that NaN would be refused too. 1e39 is refused,
            // as a float ends near 3.4e38.
            if (!(std::abs(number) <= std::numeric_limits<float>::max())) {
                error = nlohmann::json(key).dump() + " is out of the number range";
                return false;
            }
            values.emplace(key, static_cast<float>(number));
        } else {
            error = nlohmann::json(key).dump() + " is not a number";
            return false;
        }
    }
    return true;
}

void PreferenceStore::Open(const std::filesystem::path& file) {
    file_ = file;
    values_.clear();
    if (!SaveFile::Exists(file)) return;
    std::string text;
    std::string error;
    if (SaveFile::Read(file, MaxFileBytes, text, error) && Parse(text, values_, error)) return;
    // All or nothing: what was read before the error is dropped, and the store starts empty.
    values_.clear();
    SaveFile::KeepAsideUnreadable(file, error);
}

int PreferenceStore::GetInt(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return 0;
    // A float stored under the key gives 0 and is not rounded, whereas GetFloat does accept an
    // int.
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : 0;
}

float PreferenceStore::GetFloat(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return 0.0f;
    if (const int* number = std::get_if<int>(&it->second)) return static_cast<float>(*number);
    return std::get<float>(it->second);
}

void PreferenceStore::SetInt(std::string_view key, int value) { Set(key, value); }
void PreferenceStore::SetFloat(std::string_view key, float value) {
    // JSON has no text for these, and a volume or a count is never one.
    if (!std::isfinite(value)) {
        engine::LogError(fmt::format("PreferenceStore: refused to store {} under \"{}\"", value, key));
        return;
    }
    Set(key, value);
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    // An absent key costs no write.
    if (it == values_.end()) return;
    values_.erase(it);
    Save();
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    Save();
}

PreferenceStore& PreferenceStore::Shared() {
    // Made on first use and without a file until Open is called on it.
    static PreferenceStore store;
    return store;
}

void PreferenceStore::Set(std::string_view key, Value value) {
    const auto it = values_.find(key);
    // Setting the same value again does not touch the disk. The comparison includes the type, so
    // the int 1 over the float 1.0 is a change and is saved.
    if (it != values_.end() && it->second == value) return;
    if (it != values_.end())
        it->second = value;
    else
        values_.emplace(std::string(key), value);
    Save();
}

void PreferenceStore::Save() const {
    if (file_.empty()) return;
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        if (const int* number = std::get_if<int>(&value))
            document[key] = *number;
        else  // the shortest text that reads back as the same float: 0.3, not 0.30000001192092896
            document[key] = std::stod(fmt::format("{}", std::get<float>(value)));
    }
    std::string error;
    // Bytes in a key that are not valid UTF-8 are replaced; by default dump would throw on them.
    const std::string text = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // After a failed write the new values stay in memory and go out with the next change that
    // saves.
    if (!SaveFile::WriteAtomically(file_, text, error))
        engine::LogError("Could not save the preferences: " + error);
}

}  // namespace quobble

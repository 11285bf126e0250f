#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace quobble {

// The persistent key-value store for the player's settings: integer and float values by text key,
// absent keys read as 0. Kept as a JSON object in one file; every change rewrites the file
// atomically, so a crash never loses a setting that was already stored.
class PreferenceStore {
public:
    static constexpr const char* FileName = "preferences.json";

    // A store in memory only, until Open binds it to a file.
    PreferenceStore() = default;
    explicit PreferenceStore(const std::filesystem::path& file) { Open(file); }
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Loads the file (a missing file is an empty store); an empty path goes back to memory only.
    // A damaged file is kept aside under a new name, reported once, and the store starts empty.
    void Open(const std::filesystem::path& file);

    int GetInt(std::string_view key) const;
    // An integer stored under the key (a hand-edited file may hold one) reads as that number.
    float GetFloat(std::string_view key) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // The store the game uses; main() opens it in the data folder.
    static PreferenceStore& Shared();

private:
    using Value = std::variant<int, float>;
    using Values = std::map<std::string, Value, std::less<>>;
    // Fills `values` from the file's text; false (with the reason) unless it is an object of numbers.
    static bool Parse(const std::string& text, Values& values, std::string& error);
    void Set(std::string_view key, Value value);
    void Save() const;

    Values values_;
    std::filesystem::path file_;
};

}  // namespace quobble

#pragma once
#include <filesystem>

namespace quobble {

// The folder that holds the saved records and the preference file: the one named by --data-dir,
// else the per-user data folder ($XDG_DATA_HOME/quobble, or ~/.local/share/quobble).
class DataFolder {
public:
    // The per-user folder, whether it exists or not.
    static std::filesystem::path DefaultPath();
    // Uses `folder` from now on (the --data-dir option); an empty path goes back to the default.
    static void Set(std::filesystem::path folder);
    // The folder in use, created (with its parents) if it does not exist yet.
    static std::filesystem::path Path();
};

}  // namespace quobble

/*
 * Finds the assets folder once, on first use, and joins relative paths to it; later changes to the
 * environment have no effect.
 */
#include "engine/render/AssetPath.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

const std::string& AssetsRoot() {
    static const std::string root = [] {
        if (const char* overridden = std::getenv("QUOBBLE_ASSETS"); overridden && *overridden) return std::string(overridden);
        std::error_code ec;
        const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (!ec) {
            // A binary at /usr/bin/x looks in /usr/share/quobble/assets, which counts only if it
            // holds a data folder.
            const auto installed = binary.parent_path().parent_path() / "share" / "quobble" / "assets";
            if (std::filesystem::is_directory(installed / "data", ec)) return installed.string();
        }
        return std::string(QUOBBLE_ASSETS_DIR);
    }();
    return root;
}

std::string AssetPath(std::string_view path) {
    if (!path.empty() && path.front() == '/') return std::string(path);
    return AssetsRoot() + "/" + std::string(path);
}

}  // namespace engine

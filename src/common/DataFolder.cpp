/*
 * Finds the folder for saved data from an explicit choice or the environment, working it out again
 * on each Path call, so Set must run before anything keeps a path.
 */
#include "common/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace quobble {
namespace {

std::filesystem::path& Chosen() {
    // Created on first use, so it is ready even for a caller that runs during static
    // initialisation.
    static std::filesystem::path folder;
    return folder;
}

std::filesystem::path HomeFolder() {
    // An empty HOME counts as unset; the last resort is the current directory.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return ".";
}

}  // namespace

std::filesystem::path DataFolder::DefaultPath() {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "quobble";
    return HomeFolder() / ".local" / "share" / "quobble";
}

void DataFolder::Set(std::filesystem::path folder) { Chosen() = std::move(folder); }

std::filesystem::path DataFolder::Path() {
    const std::filesystem::path folder = Chosen().empty() ? DefaultPath() : Chosen();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        // The path is returned even so, and callers meet the failure when they write.
        if (ec) engine::LogError("Could not create the data folder " + folder.string() + ": " + ec.message());
    }
    return folder;
}

}  // namespace quobble

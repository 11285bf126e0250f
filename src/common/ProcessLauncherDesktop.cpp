/*
 * Starts a program from an argument vector through posix_spawnp, and tells whether a program name
 * can be executed. Both functions take a name with a slash as a path and look any other up in
 * PATH, so one can be asked before the other is called.
 */
#include "common/ProcessLauncher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

extern char** environ;

namespace quobble {

bool StartProcess(std::vector<std::string> arguments, std::string& error) {
    if (arguments.empty()) {
        error = "no program given";
        return false;
    }
    std::vector<char*> argv;
    // These pointers lead into the strings of `arguments`, which must stay unchanged until the
    // spawn call returns.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int code = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (code != 0) {
        // posix_spawnp returns the error number itself, so the reason comes from `code` and not
        // from errno.
        error = std::strerror(code);
        return false;
    }
    // Collect it when it ends, so that it leaves no zombie behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

bool IsProgramAvailable(const std::string& name) {
    if (name.empty()) return false;
    if (name.find('/') != std::string::npos) return ::access(name.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    while (!folders.empty()) {
        const size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        // An empty entry in PATH means the current folder: "/bin::/usr/bin" gives "./name" as the
        // second candidate.
        const std::string candidate = (folder.empty() ? std::string(".") : std::string(folder)) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
        if (colon == std::string_view::npos) break;
        folders.remove_prefix(colon + 1);
    }
    return false;
}

}  // namespace quobble

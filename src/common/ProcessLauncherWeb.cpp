#include "common/ProcessLauncher.h"

namespace quobble {

// A web page starts no programs: what would (the notification popper) stays with its log line.
bool StartProcess(std::vector<std::string>, std::string& error) {
    error = "a web page cannot start programs";
    return false;
}

bool IsProgramAvailable(const std::string&) { return false; }

}  // namespace quobble

#pragma once
#include <string>
#include <vector>

namespace quobble {

// Starts a program with an argument vector, never through a shell, so no character of any argument
// is interpreted. The program runs on by itself and is collected when it ends. Answers false with
// the reason when it could not be started.
bool StartProcess(std::vector<std::string> arguments, std::string& error);

// Whether a program of this name would be found: a name with a slash is checked as a path, any
// other is looked up in the folders of PATH.
bool IsProgramAvailable(const std::string& name);

}  // namespace quobble

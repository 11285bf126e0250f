#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "core/DefinitionLoader.h"

namespace quobble {

// Every rule a content folder must meet, as `quobble-data check` runs them (every picture decoded
// in full, then the rules the play field's physics answers, which take the engine over as the
// shot solver does): one line per problem,
// none when the folder is fit to ship. `replaced` stands in for files of the folder, so that an
// edit is checked as the game would load it before anything is written.
// With `curve`, the levels are also held to the difficulty curve, measured on the whole table with
// the shot solver (tens of seconds): a rule only a change to a set that levels play can break.
std::vector<std::string> CheckContent(const std::filesystem::path& dataDir, const ContentTexts& replaced = {},
                                      bool curve = true);

}  // namespace quobble

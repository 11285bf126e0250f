#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "content/ContentCheck.h"

// Level designers run `quobble-data check` before committing content: it runs the checks the game
// runs at start-up, decodes every picture in full, then flies every level set on the play field for
// the rules only the physics can answer, and prints every problem on its own line.
int main(int argc, char** argv) {
    CLI::App app{"Checks the game's content files."};
    app.require_subcommand(1);
    CLI::App* check = app.add_subcommand("check", "Check a content folder; exit 0 only when it has no problems");
    std::string dataDir = QUOBBLE_ASSETS_DIR "/data";
    check->add_option("DIR", dataDir, "The content folder (default: the game's assets/data)");
    CLI11_PARSE(app, argc, argv);

    const std::vector<std::string> problems = quobble::CheckContent(dataDir);
    for (const std::string& line : problems) std::printf("%s\n", line.c_str());
    return problems.empty() ? 0 : 1;
}

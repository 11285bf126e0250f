#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"

// The game's entry: reads the command line, opens the window and runs the frame loop.
int main(int argc, char** argv) {
    CLI::App app{"Quobble: drag to launch the ball past the obstacles into the goal."};
    app.set_version_flag("--version", std::string("quobble ") + QUOBBLE_VERSION);
    std::string dataDir;
    app.add_option("--data-dir", dataDir, "Folder for saves and settings (default: the per-user data folder)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "quobble: %s (see --help)\n", e.what());
        return 2;
    }
    engine::LogInfo("Quobble starting");
    return 0;
}

/*
 * Turns the command line into LaunchOptions and PlatformOptions, then hands over either to the
 * platform demo or to RunGame, whose answer becomes the exit code. The parser writes straight into
 * the bound variables, so they are declared before the options and stay alive through the parse.
 * Checks that involve two options or a text format follow the parse. Wrong usage exits with 2, and
 * a demo that cannot start exits with 1.
 */
#include <CLI/CLI.hpp>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameLaunch.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryReport.h"
#include "engine/platform/Demo.h"
#include "engine/platform/Platform.h"

// The game's entry: reads the command line, loads the content, opens the window and runs the
// frame loop.
int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Large blocks (a decoded picture, a sound being made) always come from the system and go back
    // to it when freed. By default the allocator raises this threshold to the largest block freed,
    // and later blocks below it stay in the heap after use: over a 20-level run that held some
    // 15 MB that nothing used.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    CLI::App app{"Quobble: drag to launch the ball past the obstacles into the goal."};
    app.set_version_flag("--version", std::string("quobble ") + QUOBBLE_VERSION);

    quobble::LaunchOptions launch;
    engine::PlatformOptions platform;
    std::string size;
    std::string demo;
    // An option that is not given leaves its variable as it was, so the defaults in the structs
    // apply and an optional stays empty.
    app.add_option("--data-dir", launch.dataDir, "Folder for saves and settings (default: the per-user data folder)");
    app.add_option("--content", launch.contentDir, "Folder with the content tables (default: the shipped assets/data)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--size", size, "Window size in points, WIDTHxHEIGHT (default 540x960)");
    app.add_flag("--fullscreen", platform.fullscreen, "Open the window full screen");
    app.add_option("--fps", platform.fps, "Frames a second of the window, paced by a timer (default: the display's refresh)")
        ->check(CLI::Range(1, 1000));
    app.add_flag("--headless", platform.headless, "Run with no window and no GPU, as fast as possible");
    app.add_option("--screenshot", platform.screenshotPath, "Write frame --frames to this PNG file, then exit");
    app.add_option("--frames", platform.maxFrames, "Stop after this many frames")->check(CLI::PositiveNumber);
    app.add_option("--demo", demo, "Show a showcase scene instead of the game")->check(CLI::IsMember({"platform"}));
    app.add_option("--autoplay", launch.autoplayLevels, "Let the bot play this many levels, then exit")
        ->check(CLI::PositiveNumber);
    app.add_option("--screenshot-dir", launch.screenshotDir, "With --autoplay: save a screenshot of every level here");
    app.add_option("--layout", launch.layoutSet, "Show this level set laid out on the field, for looking at it")
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--editor", launch.editor,
                 "Open the level editor on the content folder (--content, default the shipped assets/data); "
                 "press H in it for help");
    // The name has no dashes, so this is a positional argument: "--editor 12" opens set 12.
    app.add_option("SET", launch.editorSet, "With --editor: the level set to open")->check(CLI::NonNegativeNumber);
    bool memoryReport = false;
    app.add_flag("--memory-report", memoryReport, "At exit, print where the memory went (peaks by kind)");
    app.add_option("--seed", launch.seed, "Seed of the game's random draws (default: from the clock)");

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
    // Kept as text until here because one option fills two fields: 540x960 gives width 540 and
    // height 960. An empty size keeps the platform's defaults.
    if (!size.empty() && !engine::ParseWindowSize(size, platform.width, platform.height)) {
        std::fprintf(stderr, "quobble: --size wants WIDTHxHEIGHT with positive numbers, e.g. 540x960, not '%s'\n",
                     size.c_str());
        return 2;
    }
    // The parser accepts SET on its own, so the pairing with --editor is enforced here.
    if (launch.editorSet && !launch.editor) {
        std::fprintf(stderr, "quobble: a level set number is only taken with --editor (see --help)\n");
        return 2;
    }
    // The picture is taken at the last frame when --frames is given, so 200 frames means frame
    // 200; without it, at frame 60.
    if (!platform.screenshotPath.empty()) platform.screenshotFrame = platform.maxFrames > 0 ? platform.maxFrames : 60;

    // The demo returns before RunGame, so the launch options and --memory-report have no effect
    // with it.
    if (!demo.empty()) {
        if (!engine::Platform::Instance().Init(platform)) return 1;
        engine::LoadPlatformDemo();
        return engine::Platform::Instance().Run();
    }
    const int code = quobble::RunGame(launch, platform);
    // Printed once the game has returned, whatever its exit code, so that the peaks cover the
    // whole run.
    if (memoryReport) std::fputs(engine::MemoryReport::Text().c_str(), stdout);
    return code;
}

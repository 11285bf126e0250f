#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/Platform.h"

namespace quobble {

struct LaunchOptions {
    std::string dataDir;        // saves and settings; empty: the per-user folder
    std::string contentDir;     // content tables; empty: the shipped assets/data
    int autoplayLevels = 0;     // > 0: the bot plays this many levels, then the game exits
    std::string screenshotDir;  // with autoplay: one screenshot per level
    std::optional<uint32_t> seed;
    std::optional<int> layoutSet;  // shows this level set laid out, for looking at it, instead of the game
    bool editor = false;           // the level editor on the content folder instead of the game
    std::optional<int> editorSet;  // the set it opens on
};

// Loads the content (refusing to start on bad content), registers the scenes and templates, opens
// the window and plays. Answers the process exit code.
int RunGame(const LaunchOptions& launch, engine::PlatformOptions platform);

}  // namespace quobble

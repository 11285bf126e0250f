#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "common/DataFolder.h"
#include "engine/render/AssetPath.h"
#include "content/DefinitionAsset.h"
#include "content/play/LayoutScene.h"
#include "content/play/PlayContent.h"
#include "core/DefinitionLoader.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"

// A picture of every level set laid out on the field, as the layout builder shows it, one PNG per set
// in the output folder (under Xvfb, or SDL_VIDEODRIVER=offscreen with no display at all).
int main(int argc, char** argv) {
    CLI::App app{"Draws every level set laid out on the play field to a PNG."};
    std::string out = "layouts";
    std::string content = (std::filesystem::path(engine::AssetsRoot()) / "data").string();
    int only = -1;
    app.add_option("--out", out, "Folder for the pictures (default ./layouts)");
    app.add_option("--content", content, "Folder with the content tables (default: the shipped assets/data)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--set", only, "Draw only this level set")->check(CLI::NonNegativeNumber);
    CLI11_PARSE(app, argc, argv);

    using namespace quobble;
    std::filesystem::create_directories(out);
    // The stage art reads the saved board: a fresh folder draws every set in the first location.
    DataFolder::Set(std::filesystem::path(out) / "data");
    auto definition = std::make_shared<GameDefinition>();
    const auto problems = LoadGameDefinition(content, *definition);
    for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    if (!problems.empty()) return 1;
    SetDefinitionAsset(definition);
    RegisterPlayContent();

    engine::PlatformOptions options;
    options.width = 540;
    options.height = 960;
    if (!engine::Platform::Instance().Init(options)) return 1;
    const int count = static_cast<int>(definition->LevelSetsData.LevelSets.size());
    const int first = only >= 0 ? only : 0;
    const int last = only >= 0 ? only + 1 : count;
    int failures = 0;
    for (int set = first; set < last; ++set) {
        if (!RegisterLayoutScene(set)) return 2;
        engine::SceneManager::LoadScene(LayoutSceneIndex);
        for (int i = 0; i < 3; ++i) engine::Platform::Instance().Frame(1.0f / 60.0f);
        const std::string path = (std::filesystem::path(out) / fmt::format("set-{:03}.png", set)).string();
        if (engine::CaptureScreenshot(path)) {
            engine::Platform::Instance().Frame(1.0f / 60.0f);
            std::printf("%s\n", path.c_str());
        } else {
            ++failures;
        }
    }
    engine::Platform::Instance().Shutdown();
    std::fflush(stdout);
    // The scene objects still refer to the game's state: leave without tearing either down.
    std::_Exit(failures == 0 ? 0 : 1);
}

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "common/DataFolder.h"
#include "engine/render/AssetPath.h"
#include "content/DefinitionAsset.h"
#include "content/GameContent.h"
#include "core/DefinitionLoader.h"
#include "core/Game.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "modes/GameModeBase.h"
#include "persistence/Storage.h"
#include "playfield/LevelManager.h"
#include "content/bot/AutoplayBot.h"

// Pictures of the play field for the notes: a level as built, a drag being aimed, a goal and the
// result, each a PNG in the output folder. The level is played by the autoplay bot in a window of
// its own (under Xvfb, or SDL_VIDEODRIVER=offscreen with no display at all).
int main(int argc, char** argv) {
    CLI::App app{"Takes screenshots of a level of the play field."};
    int level = 1;
    std::string out = "playshots";
    std::string dataDir;
    app.add_option("--level", level, "The level-table row to play (default 1)")->check(CLI::NonNegativeNumber);
    app.add_option("--out", out, "Folder for the pictures (default ./playshots)");
    app.add_option("--data-dir", dataDir, "Folder for the saves (default: a fresh one under the output folder)");
    CLI11_PARSE(app, argc, argv);

    using namespace quobble;
    std::filesystem::create_directories(out);
    DataFolder::Set(dataDir.empty() ? std::filesystem::path(out) / "data" : std::filesystem::path(dataDir));
    auto definition = std::make_shared<GameDefinition>();
    const auto problems = LoadGameDefinition(std::filesystem::path(engine::AssetsRoot()) / "data", *definition);
    for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    if (!problems.empty()) return 1;
    SetDefinitionAsset(definition);
    Game::InitializeDefinition(definition);
    Game::Storage().ProgressStorage.CheatSetLevel(level);
    RegisterGameContent();

    AutoplayBot bot(1);
    bot.Prepare();
    engine::PlatformOptions options;
    options.width = 540;
    options.height = 960;
    if (!engine::Platform::Instance().Init(options)) return 1;
    bot.Install();
    bool done = false;
    bot.onFinished = [&] { done = true; };
    Game::LoadCurrentLevel();

    constexpr float dt = 1.0f / 60.0f;
    const auto frame = [] { engine::Platform::Instance().Frame(dt); };
    const auto shot = [&](const char* name) {
        const std::string path = (std::filesystem::path(out) / name).string();
        engine::CaptureScreenshot(path);
        frame();
        std::printf("%s\n", path.c_str());
    };
    bool ready = false, goal = false;
    LevelManager::OnLevelFinishedLoading.Add([&] { ready = true; });
    GameModeBase::OnPlayerHitEnd.Add([&] { goal = true; });

    for (int i = 0; i < 600 && !ready; ++i) frame();
    for (int i = 0; i < 40; ++i) frame();  // the ending and the ball pop in
    shot("1-built.png");
    // A drag held on the screen, then taken back to its start so nothing launches.
    const glm::vec2 from(engine::Screen::width * 0.5f, engine::Screen::height * 0.55f);
    const auto pointer = [](engine::PointerEvent::Phase phase, glm::vec2 at) {
        engine::PointerEvent e;
        e.phase = phase;
        e.position = at;
        engine::Input::InjectPointer(e);
    };
    pointer(engine::PointerEvent::Phase::Down, from);
    for (int i = 1; i <= 10; ++i) {
        pointer(engine::PointerEvent::Phase::Move, from + glm::vec2(-18.0f, 42.0f) * static_cast<float>(i));
        frame();
    }
    shot("2-aim.png");
    pointer(engine::PointerEvent::Phase::Move, from);
    pointer(engine::PointerEvent::Phase::Up, from);
    for (int i = 0; i < 1200 && !goal; ++i) frame();
    for (int i = 0; i < 12; ++i) frame();
    shot("3-goal.png");
    for (int i = 0; i < 3600 && !done; ++i) frame();
    shot("4-result.png");
    engine::Platform::Instance().Shutdown();
    std::fflush(stdout);
    // The scene objects still refer to the game's state: leave without tearing either down.
    std::_Exit(done ? 0 : 1);
}

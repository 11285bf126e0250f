#include "app/GameLaunch.h"

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <memory>

#include "common/DataFolder.h"
#include "common/PreferenceStore.h"
#include "content/DefinitionAsset.h"
#include "content/bot/AutoplayBot.h"
#include "content/editor/EditorScene.h"
#include "content/editor/LevelSetDocument.h"
#include "content/home/HomeContent.h"
#include "content/play/ComboSkillContent.h"
#include "content/play/LayoutScene.h"
#include "content/play/PlayContent.h"
#include "content/play/VersusContent.h"
#include "content/sounds/GameMixer.h"
#include "engine/audio/AudioSystem.h"
#include "content/ui/OfferContent.h"
#include "content/ui/ModeHud.h"
#include "content/ui/TutorialContent.h"
#include "content/ui/UiContent.h"
#include "core/DefinitionLoader.h"
#include "core/Game.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "ui/Settings_Screen.h"
#include "engine/render/RenderSystem.h"
#include "services/Notification_Controller.h"

namespace quobble {
namespace {

constexpr int HomeSceneIndex = 0;

std::filesystem::path ContentDir(const LaunchOptions& launch) {
    return launch.contentDir.empty() ? std::filesystem::path(QUOBBLE_ASSETS_DIR) / "data"
                                     : std::filesystem::path(launch.contentDir);
}

bool LoadContent(const LaunchOptions& launch) {
    const std::filesystem::path dir = ContentDir(launch);
    auto definition = std::make_shared<GameDefinition>();
    auto problems = LoadGameDefinition(dir, *definition);
    std::vector<Notification> notifications;
    for (auto& problem : LoadNotifications(dir, notifications)) problems.push_back(std::move(problem));
    if (!problems.empty()) {
        for (const auto& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
        std::fprintf(stderr, "quobble: the content in %s has %zu problem(s); not starting\n", dir.c_str(),
                     problems.size());
        return false;
    }
    SetDefinitionAsset(definition);
    InstallNotificationController(std::move(notifications), HomeSceneIndex);
    return true;
}

// The bot plays through the player's own input path and prints one line per level.
std::unique_ptr<AutoplayBot> StartBot(const LaunchOptions& launch) {
    auto bot = std::make_unique<AutoplayBot>(launch.autoplayLevels);
    const std::filesystem::path shots = launch.screenshotDir;
    if (!shots.empty()) std::filesystem::create_directories(shots);
    bot->onLevelPlayed = [shots](const AutoplayBot::Report& report) {
        std::printf("%s\n", report.Line().c_str());
        if (!shots.empty()) {
            const auto file = shots / fmt::format("level-{:03}.png", report.level + 1);
            if (engine::CaptureScreenshot(file.string())) std::printf("  screenshot: %s\n", file.c_str());
        }
        std::fflush(stdout);
    };
    bot->onFinished = [] { engine::Platform::Instance().RequestQuit(); };
    // The solver flies its launches in the engine before any scene exists.
    Game::InitializeDefinition(DefinitionAsset());
    bot->Prepare();
    bot->Install();
    return bot;
}

// The editor opens content that fails the checks too (it shows them), and its tries of a level
// pay into a data folder of their own unless --data-dir names one.
bool OpenEditorContent(const LaunchOptions& launch) {
    if (launch.dataDir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "quobble-editor-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "quobble: cannot make a data folder for the editor's tries in %s\n",
                         std::filesystem::temp_directory_path().c_str());
            return false;
        }
        DataFolder::Set(pattern);
    }
    std::string error;
    if (!OpenEditor(ContentDir(launch), launch.editorSet, error)) {
        std::fprintf(stderr, "quobble: %s\n", error.c_str());
        return false;
    }
    for (const std::string& line : EditorDocument().problems()) std::fprintf(stderr, "%s\n", line.c_str());
    SetDefinitionAsset(std::make_shared<GameDefinition>(EditorDocument().definition()));
    return true;
}

}  // namespace

int RunGame(const LaunchOptions& launch, engine::PlatformOptions platform) {
    if (!launch.dataDir.empty()) DataFolder::Set(launch.dataDir);
    if (launch.editor && !OpenEditorContent(launch)) return 2;
    PreferenceStore::Shared().Open(DataFolder::Path() / PreferenceStore::FileName);
    if (!launch.editor && !LoadContent(launch)) return 1;
    const uint32_t seed = launch.seed ? *launch.seed
                                      : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Random::InitState(seed);

    SetUpGameMixer(engine::AudioSystem::Instance().mixer());
    Settings_Screen::ApplySavedVolumes(engine::AudioSystem::Instance().mixer());
    RegisterUiContent();
    RegisterModeContent();
    RegisterOfferContent();
    RegisterPlayContent();
    RegisterComboSkillContent();
    RegisterVersusContent();
    RegisterTutorialContent();
    RegisterHomeContent();

    if (launch.autoplayLevels > 0 && platform.headless && !launch.screenshotDir.empty()) {
        std::fprintf(stderr, "quobble: --screenshot-dir needs a GPU: run without --headless (SDL_VIDEODRIVER=offscreen needs no display)\n");
        return 2;
    }
    if (launch.layoutSet && !RegisterLayoutScene(*launch.layoutSet)) return 2;
    if (!engine::Platform::Instance().Init(platform)) return 1;

    std::unique_ptr<AutoplayBot> bot;
    if (launch.autoplayLevels > 0) bot = StartBot(launch);
    engine::SceneManager::LoadScene(launch.editor ? EditorSceneIndex : launch.layoutSet ? LayoutSceneIndex : HomeSceneIndex);
    const int code = engine::Platform::Instance().Run();
    if (bot) bot->Uninstall();
    engine::Platform::Instance().Shutdown();
    return code;
}

}  // namespace quobble

/*
 * Starts the game, the level editor or an autoplay run from one set of launch options, runs the
 * main loop and returns the process exit code. RunGame settles the data folder first, because the
 * preference store opens its file there, then loads the content, seeds the random generator and
 * prepares mixer and sounds before the platform opens and the first scene loads. Content problems
 * go to stderr and stop the start, except in the editor, which prints them and goes on. On the way
 * out the bot is detached before the platform shuts down.
 */
#include "app/GameLaunch.h"
#include "engine/render/AssetPath.h"

#ifdef __EMSCRIPTEN__
#include "app/WebStatus.h"
#endif

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <memory>
#include <optional>
#include <stdlib.h>
#include <system_error>

#include "common/DataFolder.h"
#include "common/PreferenceStore.h"
#include "common/SaveFile.h"
#include "content/DefinitionAsset.h"
#include "content/GameContent.h"
#include "content/sounds/GameSounds.h"
#include "content/bot/AutoplayBot.h"
#include "content/editor/EditorScene.h"
#include "content/editor/LevelSetDocument.h"
#include "content/play/LayoutScene.h"
#include "content/sounds/GameMixer.h"
#include "engine/audio/AudioSystem.h"
#include "core/DefinitionLoader.h"
#include "core/Game.h"
#include "persistence/Storage.h"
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
    return launch.contentDir.empty() ? std::filesystem::path(engine::AssetsRoot()) / "data"
                                     : std::filesystem::path(launch.contentDir);
}

// Both loaders run before the verdict, so one start reports the problems of the definition and of
// the notifications together. Nothing is installed unless both lists are empty.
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
    // Shared by the two callbacks below, which both outlive this function: one adds each report,
    // the other prints the total.
    auto summary = std::make_shared<AutoplayBot::Summary>();
    const auto started = std::chrono::steady_clock::now();
    bot->onLevelPlayed = [shots, summary](const AutoplayBot::Report& report) {
        summary->Add(report);
        std::printf("%s\n", report.Line().c_str());
        if (!shots.empty()) {
            // The file number is one above report.level, so level 0 is saved as level-001.png.
            const auto file = shots / fmt::format("level-{:03}.png", report.level + 1);
            if (engine::CaptureScreenshot(file.string())) std::printf("  screenshot: %s\n", file.c_str());
        }
        // Flushed per level so that progress shows at once even when the output goes to a pipe or
        // file.
        std::fflush(stdout);
    };
    // The callback is stored in the bot itself, so it holds a plain pointer to it, which stays
    // valid as long as the callback does.
    bot->onFinished = [summary, started, levels = launch.autoplayLevels, bot = bot.get()] {
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        if (!bot->stopReason().empty())
            std::printf("Autoplay: stopped after %d of %d levels: %s\n", bot->levelsPlayed(), levels,
                        bot->stopReason().c_str());
        std::printf("%s\n", summary->Line(Game::Storage().ProgressStorage.CurrentLevel(), took.count()).c_str());
        std::fflush(stdout);
        // Asks the main loop to end instead of exiting here, so RunGame still goes through its own
        // shutdown steps.
        engine::Platform::Instance().RequestQuit();
    };
    // The solver flies its launches in the engine before any scene exists.
    Game::InitializeDefinition(DefinitionAsset());
    bot->Prepare();
    bot->Install();
    return bot;
}

// A fresh folder under the temporary folder, named "<prefix>-XXXXXX"; nothing when none can be made.
std::optional<std::filesystem::path> FreshTemporaryFolder(const char* prefix) {
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) return std::nullopt;
    // mkdtemp replaces the six X's in place, so the string must be writable and afterwards holds
    // the real folder name.
    std::string pattern = (temp / (std::string(prefix) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return std::nullopt;
    return pattern;
}

// The editor opens content that fails the checks too (it shows them), and its tries of a level
// pay into a data folder of their own unless --data-dir names one.
bool OpenEditorContent(const LaunchOptions& launch) {
    if (launch.dataDir.empty()) {
        const auto folder = FreshTemporaryFolder("quobble-editor");
        if (!folder) {
            std::fprintf(stderr, "quobble: cannot make a data folder for the editor's tries in the temporary folder\n");
            return false;
        }
        DataFolder::Set(*folder);
    }
    std::string error;
    if (!OpenEditor(ContentDir(launch), launch.editorSet, error)) {
        std::fprintf(stderr, "quobble: %s\n", error.c_str());
        return false;
    }
    // Problems in the content are printed but do not fail the start; only a set that cannot be
    // opened does.
    for (const std::string& line : EditorDocument().problems()) std::fprintf(stderr, "%s\n", line.c_str());
    SetDefinitionAsset(std::make_shared<GameDefinition>(EditorDocument().definition()));
    return true;
}

// A bot run must not answer the player's pop-ups nor play their levels: without --data-dir it plays
// in a fresh folder of its own, which goes when the run ends.
class ScratchDataFolder {
public:
    // On failure path_ stays empty, which tells the destructor that there is nothing to delete.
    bool Make() {
        const auto folder = FreshTemporaryFolder("quobble-autoplay");
        if (folder) path_ = *folder;
        return folder.has_value();
    }
    const std::filesystem::path& path() const { return path_; }
    ~ScratchDataFolder() {
        // The error code keeps a failed removal from throwing out of the destructor; such a
        // failure is ignored.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }

private:
    std::filesystem::path path_;
};

}  // namespace

// Returns 1 when the bot's data folder, the content or the platform fails, 2 when the editor, the
// layout scene or the screenshot option cannot be served, and otherwise the main loop's own code.
int RunGame(const LaunchOptions& launch, engine::PlatformOptions platform) {
    // Declared first so that it is destroyed last: the folder goes only after the bot is gone and
    // the pending saves are written, and also on the early returns.
    ScratchDataFolder scratch;
    if (!launch.dataDir.empty()) {
        DataFolder::Set(launch.dataDir);
    } else if (launch.autoplayLevels > 0) {
        if (!scratch.Make()) {
            std::fprintf(stderr, "quobble: could not make a data folder for the bot in the temporary folder; name one with --data-dir\n");
            return 1;
        }
        DataFolder::Set(scratch.path());
        std::printf("Autoplay: data folder %s (fresh, removed at exit; --data-dir names another)\n", scratch.path().c_str());
        std::fflush(stdout);
    }
    if (launch.autoplayLevels > 0 && !launch.dataDir.empty()) {
        std::printf("Autoplay: data folder %s\n", DataFolder::Path().c_str());
        std::fflush(stdout);
    }
    if (launch.editor && !OpenEditorContent(launch)) return 2;
    PreferenceStore::Shared().Open(DataFolder::Path() / PreferenceStore::FileName);
    if (!launch.editor && !LoadContent(launch)) return 1;
    // A given seed makes the random sequence repeatable, and 0 counts as given. Without one, the
    // low 32 bits of the steady clock's tick count are used.
    const uint32_t seed = launch.seed ? *launch.seed
                                      : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Random::InitState(seed);

    SetUpGameMixer(engine::AudioSystem::Instance().mixer());
    // Comes after the mixer is set up and the preference store is open.
    Settings_Screen::ApplySavedVolumes(engine::AudioSystem::Instance().mixer());
    RegisterGameContent();
    // The sounds are made while the window opens and the first screen is built.
    GameSounds::MakeInBackground();

    // Refused before the platform starts, so the user learns of the clash at once and not after
    // levels have been played.
    if (launch.autoplayLevels > 0 && platform.headless && !launch.screenshotDir.empty()) {
        std::fprintf(stderr, "quobble: --screenshot-dir needs a GPU: run without --headless (SDL_VIDEODRIVER=offscreen needs no display)\n");
        return 2;
    }
    // The layout scene has to be registered before LoadScene below can ask for its index.
    if (launch.layoutSet && !RegisterLayoutScene(*launch.layoutSet)) return 2;
    if (!engine::Platform::Instance().Init(platform)) return 1;

#ifdef __EMSCRIPTEN__
    StartWebStatus();
#endif
    std::unique_ptr<AutoplayBot> bot;
    if (launch.autoplayLevels > 0) bot = StartBot(launch);
    // The editor wins over a layout set when both are asked for, and the home scene is the
    // fallback.
    engine::SceneManager::LoadScene(launch.editor ? EditorSceneIndex : launch.layoutSet ? LayoutSceneIndex : HomeSceneIndex);
    const int code = engine::Platform::Instance().Run();
    // The bot is still alive here and is detached while the platform is up; its memory is released
    // only when this function returns.
    if (bot) bot->Uninstall();
    engine::Platform::Instance().Shutdown();
    SaveFile::WaitForWrites();  // the last saves reach the disk before the process ends
    return code;
}

}  // namespace quobble

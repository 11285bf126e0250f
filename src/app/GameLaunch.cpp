#include "app/GameLaunch.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "common/DataFolder.h"
#include "common/PreferenceStore.h"
#include "content/DefinitionAsset.h"
#include "content/bot/AutoplayBot.h"
#include "content/home/HomeContent.h"
#include "content/play/PlayContent.h"
#include "content/sounds/GameMixer.h"
#include "engine/audio/AudioSystem.h"
#include "content/ui/OfferContent.h"
#include "content/ui/ModeHud.h"
#include "content/ui/UiContent.h"
#include "core/DefinitionLoader.h"
#include "core/Game.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"
#include "services/Notification_Controller.h"

namespace quobble {
namespace {

constexpr int HomeSceneIndex = 0;

bool LoadContent(const LaunchOptions& launch) {
    const std::filesystem::path dir =
        launch.contentDir.empty() ? std::filesystem::path(QUOBBLE_ASSETS_DIR) / "data" : std::filesystem::path(launch.contentDir);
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

}  // namespace

int RunGame(const LaunchOptions& launch, engine::PlatformOptions platform) {
    if (!launch.dataDir.empty()) DataFolder::Set(launch.dataDir);
    PreferenceStore::Shared().Open(DataFolder::Path() / PreferenceStore::FileName);
    if (!LoadContent(launch)) return 1;
    const uint32_t seed = launch.seed ? *launch.seed
                                      : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Random::InitState(seed);

    SetUpGameMixer(engine::AudioSystem::Instance().mixer());
    RegisterUiContent();
    RegisterModeContent();
    RegisterOfferContent();
    RegisterPlayContent();
    RegisterHomeContent();

    if (!engine::Platform::Instance().Init(platform)) return 1;
    if (engine::SceneManager::IsRegistered(HomeSceneIndex)) {
        engine::SceneManager::LoadScene(HomeSceneIndex);
    } else {
        // No home screen yet: play the level of the saved progress straight away.
        Game::InitializeDefinition(DefinitionAsset());
        Game::LoadCurrentLevel();
    }
    const int code = engine::Platform::Instance().Run();
    engine::Platform::Instance().Shutdown();
    return code;
}

}  // namespace quobble

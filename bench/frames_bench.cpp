#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "common/DataFolder.h"
#include "content/DefinitionAsset.h"
#include "content/GameContent.h"
#include "content/bot/AutoplayBot.h"
#include "core/DefinitionLoader.h"
#include "core/Game.h"
#include "engine/animation/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "ui/LoadingScreen.h"

namespace {

using namespace quobble;
using Clock = std::chrono::steady_clock;

// The loading screen covers the game from its "in" clip until its "out" clip has played.
bool OnLoadingScreen() {
    LoadingScreen* loading = LoadingScreen::instance.Get();
    if (!loading) return false;
    if (!loading->canLoadLevel) return true;
    auto* animation = loading->GetComponent<engine::Animation>();
    return animation && animation->IsPlaying("LoadingScreenOut");
}

// The bot plays the shipped levels headless from the first screen, as `quobble --headless
// --autoplay N` does; every frame is timed and counted as play or loading screen. The time
// reported is the longest frame of play; the counters give the loading screen's longest and the
// slowest frames with their frame number (in the log, for finding them).
void BM_AutoplayFrames(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    const auto folder = std::filesystem::temp_directory_path() / "quobble-bench-frames";
    struct Frame {
        double seconds;
        long number;
        bool loading;
    };
    std::vector<Frame> frames;
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        DataFolder::Set(folder);
        Game::Reset();
        engine::Engine::Instance().Reset();
        auto definition = std::make_shared<GameDefinition>();
        if (!LoadGameDefinition(std::filesystem::path(QUOBBLE_ASSETS_DIR) / "data", *definition).empty())
            return state.SkipWithError("the shipped content does not load");
        SetDefinitionAsset(definition);
        RegisterGameContent();
        Game::InitializeDefinition(definition);
        AutoplayBot bot(levels);
        bot.Prepare();
        bot.Install();
        engine::SceneManager::LoadScene(0);
        frames.clear();
        while (!bot.finished() && engine::Time::time < 60.0 * levels) {
            const bool loadingBefore = OnLoadingScreen();
            const auto start = Clock::now();
            engine::Engine::Instance().Step(1.0f / 60.0f);
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            frames.push_back({seconds, static_cast<long>(engine::Time::frameCount), loadingBefore || OnLoadingScreen()});
        }
        bot.Uninstall();
        double play = 0, loading = 0;
        for (const Frame& f : frames) (f.loading ? loading : play) = std::max(f.loading ? loading : play, f.seconds);
        state.SetIterationTime(play);
        state.counters["max_play_ms"] = play * 1e3;
        state.counters["max_loading_ms"] = loading * 1e3;
        state.counters["frames"] = static_cast<double>(frames.size());
        state.counters["levels"] = static_cast<double>(bot.levelsPlayed());
    }
    // The first frame builds the home scene before anything is on screen: it is not a frame of play.
    std::sort(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) { return a.seconds > b.seconds; });
    for (size_t i = 0; i < std::min<size_t>(frames.size(), 8); ++i)
        std::fprintf(stderr, "slow frame %ld: %.2f ms%s\n", frames[i].number, frames[i].seconds * 1e3,
                     frames[i].loading ? " (loading screen)" : "");
    engine::Engine::Instance().Reset();
    Game::Reset();
}
BENCHMARK(BM_AutoplayFrames)->Arg(10)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

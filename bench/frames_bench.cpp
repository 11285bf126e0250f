#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "common/DataFolder.h"
#include "content/DefinitionAsset.h"
#include "content/GameContent.h"
#include "content/bot/AutoplayBot.h"
#include "content/sounds/GameSounds.h"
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

// Time this thread has run: on a busy machine a frame's wall time is mostly other programs'.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The first two frames build the home screen and start its objects, before anything is on screen.
constexpr size_t StartFrames = 2;

// The loading screen covers the game from its "in" clip until its "out" clip has played.
bool OnLoadingScreen() {
    LoadingScreen* loading = LoadingScreen::instance.Get();
    if (!loading) return false;
    if (!loading->canLoadLevel) return true;
    auto* animation = loading->GetComponent<engine::Animation>();
    return animation && animation->IsPlaying("LoadingScreenOut");
}

// The bot plays the shipped levels headless from the first screen, as `quobble --headless
// --autoplay N` does; every frame is timed, by the clock and by the game thread's own run time,
// and counted as start (the first frames, which build the home screen before anything is on
// screen), play or loading screen. The time reported is the longest frame of play by the clock;
// the counters give the same by run time (what the frame costs when other programs share the
// machine), the loading screen's and the start's longest, and the slowest frames with their frame
// number (in the log, for finding them).
void BM_AutoplayFrames(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    const auto folder = std::filesystem::temp_directory_path() / "quobble-bench-frames";
    enum class Kind { Start, Play, Loading };
    struct Frame {
        double seconds;
        double run;
        long number;
        Kind kind;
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
        GameSounds::MakeInBackground();  // as the game does at its start
        Game::InitializeDefinition(definition);
        AutoplayBot bot(levels);
        bot.Prepare();
        bot.Install();
        engine::SceneManager::LoadScene(0);
        frames.clear();
        while (!bot.finished() && engine::Time::time < 60.0 * levels) {
            const bool loadingBefore = OnLoadingScreen();
            const auto start = Clock::now();
            const double runStart = ThreadSeconds();
            engine::Engine::Instance().Step(1.0f / 60.0f);
            const double run = ThreadSeconds() - runStart;
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            const Kind kind = frames.size() < StartFrames ? Kind::Start
                              : loadingBefore || OnLoadingScreen() ? Kind::Loading
                                                                   : Kind::Play;
            frames.push_back({seconds, run, static_cast<long>(engine::Time::frameCount), kind});
        }
        bot.Uninstall();
        double longest[3] = {}, longestRun[3] = {};
        for (const Frame& f : frames) {
            const auto k = static_cast<size_t>(f.kind);
            longest[k] = std::max(longest[k], f.seconds);
            longestRun[k] = std::max(longestRun[k], f.run);
        }
        const auto play = static_cast<size_t>(Kind::Play), loading = static_cast<size_t>(Kind::Loading);
        state.SetIterationTime(longest[play]);
        state.counters["max_play_ms"] = longest[play] * 1e3;
        state.counters["max_play_run_ms"] = longestRun[play] * 1e3;
        state.counters["max_loading_ms"] = longest[loading] * 1e3;
        state.counters["max_loading_run_ms"] = longestRun[loading] * 1e3;
        state.counters["max_start_ms"] = longest[static_cast<size_t>(Kind::Start)] * 1e3;
        state.counters["frames"] = static_cast<double>(frames.size());
        state.counters["levels"] = static_cast<double>(bot.levelsPlayed());
    }
    std::sort(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) { return a.run > b.run; });
    const char* names[] = {" (start)", "", " (loading screen)"};
    for (size_t i = 0; i < std::min<size_t>(frames.size(), 12); ++i)
        std::fprintf(stderr, "slow frame %ld: %.2f ms run, %.2f ms by the clock%s\n", frames[i].number, frames[i].run * 1e3,
                     frames[i].seconds * 1e3, names[static_cast<size_t>(frames[i].kind)]);
    engine::Engine::Instance().Reset();
    Game::Reset();
}
BENCHMARK(BM_AutoplayFrames)->Arg(10)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

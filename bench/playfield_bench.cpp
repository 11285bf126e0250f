/*
 * Measures play in two ways: the time of single frames while a bot plays a crowded level in this
 * process, and the time a new process needs to reach its first playable frame. For the second, the
 * program starts its own executable again with an extra environment variable that holds a data
 * folder. main sees that variable and takes the child's path instead of running benchmarks, and
 * the child's exit code tells the parent whether it got there. Both paths set the data folder and
 * the definition, and register the UI and play content, before they load a level.
 */
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "common/DataFolder.h"
#include "content/DefinitionAsset.h"
#include "content/play/PlayContent.h"
#include "content/ui/UiContent.h"
#include "core/DefinitionLoader.h"
#include "core/Game.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "persistence/Storage.h"
#include "playfield/LevelManager.h"
#include "content/bot/AutoplayBot.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

using namespace quobble;
using Clock = std::chrono::steady_clock;
constexpr float FrameTime = 1.0f / 60.0f;
constexpr const char* ChildVariable = "QUOBBLE_BENCH_FIRST_FRAME";

// Emptied first, so saves left by an earlier run cannot change what is measured.
std::filesystem::path FreshFolder(const char* name) {
    const auto folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Null when the loader reports any problem at all, so callers check before use.
std::shared_ptr<GameDefinition> ShippedContent() {
    auto definition = std::make_shared<GameDefinition>();
    if (!LoadGameDefinition(std::filesystem::path(QUOBBLE_ASSETS_DIR) / "data", *definition).empty()) return nullptr;
    return definition;
}

LevelSetObject At(LevelSetObjectType type, glm::vec2 p, glm::vec2 scale = {1, 1}) {
    return {type, glm::vec3(p, 0.0f), glm::vec3(0.0f), glm::vec3(scale, 1.0f)};
}

// Twelve obstacles over a lob from one corner into a cup on the floor: rings and blocks up high,
// two windmills in the middle, two posts on the floor; `side` mirrors it.
LevelSet BusySet(float side, float cupX) {
    using T = LevelSetObjectType;
    LevelSet set;
    auto& e = set.LevelSetObjects;
    // Only the ball, the cup and the floor posts use `side`. With -1 and a cupX of 3.2 the ball
    // moves to x = 3.5 and the cup to -3.2, while the posts merely swap places.
    e.push_back(At(T::Ball, {-3.5f * side, -7.0f}));
    e.push_back(At(T::End, {cupX * side, -6.9f}));
    for (float x : {-4.0f, -1.5f, 1.5f, 4.0f}) e.push_back(At(T::Ring, {x, 8.3f}, {0.8f, 0.8f}));
    for (float x : {-3.0f, -1.0f, 1.0f, 3.0f}) e.push_back(At(T::BasicCube, {x, 5.6f}, {0.6f, 0.6f}));
    e.push_back(At(T::SpinCubeLeft, {-2.0f, 3.4f}, {1.2f, 0.3f}));
    e.push_back(At(T::SpinCubeRight, {2.0f, 3.4f}, {1.2f, 0.3f}));
    for (float x : {-0.6f, 0.6f}) e.push_back(At(T::BasicCube, {x * side, -7.7f}, {0.3f, 0.6f}));
    return set;
}

// The shipped content plus one level of three busy rounds, played next.
std::shared_ptr<GameDefinition> BusyContent(int& row) {
    auto definition = ShippedContent();
    if (!definition) return nullptr;
    auto& sets = definition->LevelSetsData.LevelSets;
    // Taken before the sets are added, so it is the index of the first new one: with 40 shipped
    // sets the level refers to 40, 41 and 42.
    const int first = static_cast<int>(sets.size());
    sets.push_back(BusySet(1.0f, 3.2f));
    sets.push_back(BusySet(-1.0f, 3.2f));
    sets.push_back(BusySet(1.0f, 1.8f));
    LevelsData level;
    // The size before the push is the index the new level will have. It goes back through `row` so
    // the caller can make it the current level.
    level.level = row = static_cast<int>(definition->LevelsData.dataArray.size());
    level.limit = 5;
    level.objectset = {first, first + 1, first + 2};
    level.rewardcoins = 10;
    level.rewardpieces = 1;
    definition->LevelsData.dataArray.push_back(level);
    return definition;
}

// The game's own work in a frame (logic and physics, no rendering) while the bot plays the busy
// three-round level: the time reported is the median frame.
void BM_PlayFrameOfBusyLevel(benchmark::State& state) {
    DataFolder::Set(FreshFolder("quobble-bench-play"));
    Game::Reset();
    int row = 0;
    const auto definition = BusyContent(row);
    if (!definition) return state.SkipWithError("the shipped content does not load");
    SetDefinitionAsset(definition);
    Game::InitializeDefinition(definition);
    RegisterUiContent();
    RegisterPlayContent();
    // Makes the added level the current one, which LoadCurrentLevel then opens.
    Game::Storage().ProgressStorage.CheatSetLevel(row);
    AutoplayBot bot(1);
    bot.Prepare();
    bool won = false;
    bot.onLevelPlayed = [&](const AutoplayBot::Report& r) { won = r.won; };

    std::vector<double> frames;
    for (auto _ : state) {
        engine::Engine::Instance().Reset();
        bot.Install();
        Game::LoadCurrentLevel();
        frames.clear();
        // The cap is 7200 frames, two minutes of game time, so a bot that never finishes cannot
        // hold up the run.
        while (!bot.finished() && frames.size() < 60 * 120) {
            const auto start = Clock::now();
            engine::Engine::Instance().Step(FrameTime);
            frames.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        }
        bot.Uninstall();
        // Sorting by duration loses the playing order but turns the median, the 90th percentile
        // and the maximum into plain lookups, also for the counters after the loop: of 1000 frames
        // they are entries 500, 900 and the last.
        std::sort(frames.begin(), frames.end());
        state.SetIterationTime(frames[frames.size() / 2]);
    }
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["p90_us"] = frames[frames.size() * 9 / 10] * 1e6;
    state.counters["max_us"] = frames.back() * 1e6;
    state.counters["won"] = won ? 1 : 0;
    engine::Engine::Instance().Reset();
    Game::Reset();
}
BENCHMARK(BM_PlayFrameOfBusyLevel)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// A fresh process, headless, from its start to the first frame in which the play scene takes a
// drag: content loaded, templates registered, the play scene built and its first set grown in.
void BM_ProcessStartToFirstInteractiveFrame(benchmark::State& state) {
    const std::string data = FreshFolder("quobble-bench-start").string();
    const std::string variable = std::string(ChildVariable) + "=" + data;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    // The list holds pointers, not copies, so `variable` has to outlive every spawn in the loop.
    // The null entry after it marks the end of the list.
    env.push_back(const_cast<char*>(variable.c_str()));
    env.push_back(nullptr);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, nullptr};
    for (auto _ : state) {
        const auto start = Clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, env.data()) != 0)
            return state.SkipWithError("cannot start the child process");
        int status = 0;
        // Waiting for the exit makes the time cover the child's whole life, and also reaps it.
        waitpid(pid, &status, 0);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        // A child killed by a signal counts as a failure, like one that returns a nonzero code.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return state.SkipWithError("the child did not get there");
    }
}
BENCHMARK(BM_ProcessStartToFirstInteractiveFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The child of the benchmark above.
int FirstInteractiveFrame(const char* dataFolder) {
    // Exit codes tell the failures apart: 2 for content that does not load, 3 for a platform that
    // does not start, 4 for a level that never became ready.
    DataFolder::Set(dataFolder);
    const auto definition = ShippedContent();
    if (!definition) return 2;
    SetDefinitionAsset(definition);
    Game::InitializeDefinition(definition);
    RegisterUiContent();
    RegisterPlayContent();
    engine::PlatformOptions options;
    options.headless = true;
    if (!engine::Platform::Instance().Init(options)) return 3;
    bool ready = false;
    Game::LoadCurrentLevel();
    LevelManager::OnLevelFinishedLoading.Add([&] { ready = true; });
    // Stops after 600 frames, ten seconds of game time, so a level that never gets ready ends in
    // code 4 instead of leaving the parent waiting.
    for (int i = 0; i < 600 && !ready; ++i) engine::Platform::Instance().Frame(FrameTime);
    // Leaves without running static destructors or exit handlers, which keeps their cost out of
    // the parent's measurement.
    std::_Exit(ready ? 0 : 4);
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before the benchmarks run: a child that missed this branch would run them itself
    // and start further children.
    if (const char* child = std::getenv(ChildVariable)) return FirstInteractiveFrame(child);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "content/play/PlayContent.h"
#include "core/DefinitionLoader.h"
#include "engine/core/Engine.h"
#include "playfield/bot/ShotSolver.h"

namespace {

using namespace quobble;
using Clock = std::chrono::steady_clock;

const GameDefinition* Shipped() {
    static GameDefinition definition;
    static const bool loaded = LoadGameDefinition(std::filesystem::path(QUOBBLE_ASSETS_DIR) / "data", definition).empty();
    return loaded ? &definition : nullptr;
}

// Every shipped level set solved as the autoplay bot asks (three sturdy launches, the sets searched
// on up to eight threads). The first run finds the solutions; the second is answered from what the solver keeps for the same sets.
void SolveAll(benchmark::State& state) {
    const GameDefinition* definition = Shipped();
    if (!definition) return state.SkipWithError("the shipped content does not load");
    RegisterPlayContent();
    const auto& sets = definition->LevelSetsData.LevelSets;
    double trials = 0, unsolved = 0;
    for (auto _ : state) {
        trials = unsolved = 0;
        const auto start = Clock::now();
        for (const ShotSolver::Plan& plan : ShotSolver::Solve(sets)) {
            trials += plan.trials;
            unsolved += plan.solved() ? 0 : 1;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["sets"] = static_cast<double>(sets.size());
    state.counters["trials_per_set"] = trials / static_cast<double>(sets.size());
    state.counters["unsolved"] = unsolved;
    engine::Engine::Instance().Reset();
}

void BM_SolveShippedSets(benchmark::State& state) { SolveAll(state); }
BENCHMARK(BM_SolveShippedSets)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SolveShippedSetsAgain(benchmark::State& state) { SolveAll(state); }
BENCHMARK(BM_SolveShippedSetsAgain)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The difficulty of every shipped set on the default grid, on up to eight threads, as the content
// check measures it.
void BM_MeasureShippedSets(benchmark::State& state) {
    const GameDefinition* definition = Shipped();
    if (!definition) return state.SkipWithError("the shipped content does not load");
    RegisterPlayContent();
    double launches = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        launches = 0;
        for (const Difficulty& d : ShotSolver::Measure(definition->LevelSetsData.LevelSets)) launches += d.launches;
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["launches"] = launches;
    engine::Engine::Instance().Reset();
}
BENCHMARK(BM_MeasureShippedSets)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Save and load of the largest saved record, a board with 40 pieces, to and from memory.
// The reference binary formatter under Mono takes about 140 us and 150 us for the same record
// (tests/persistence/interop/run.sh QUOBBLE_SAVE WORK_DIR bench).
#include <benchmark/benchmark.h>

#include <string>

#include "persistence/BoardsStorage.h"
#include "persistence/RecordJson.h"

namespace {

// 36 pieces placed and 4 unplaced, eight to a row.
std::string FortyPieces() {
    const auto row = [](int count, int y) {
        std::string pieces;
        for (int i = 0; i < count; ++i)
            pieces += (i ? "," : "") + std::string("[") + std::to_string(i % 8) + "," + std::to_string(y + i / 8) + "]";
        return "[" + pieces + "]";
    };
    return R"({"placedPieces":)" + row(36, 0) + R"(,"unplacedPieces":)" + row(4, 5) + R"(,"currentBoard":3})";
}

void BM_SaveBoardsStorage(benchmark::State& state) {
    quobble::BoardsStorage boards;
    std::string error;
    if (!quobble::RecordJson::FromJson(FortyPieces(), boards, error)) state.SkipWithError(error.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(boards.ToBytes());
}
BENCHMARK(BM_SaveBoardsStorage);

void BM_LoadBoardsStorage(benchmark::State& state) {
    quobble::BoardsStorage source;
    std::string error;
    if (!quobble::RecordJson::FromJson(FortyPieces(), source, error)) state.SkipWithError(error.c_str());
    const std::string bytes = source.ToBytes();
    quobble::BoardsStorage boards;
    for (auto _ : state) {
        if (!boards.FromBytes(bytes, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(boards.PlacedPieces().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LoadBoardsStorage);

}  // namespace

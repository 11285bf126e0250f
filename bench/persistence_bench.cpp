// Save and load of the largest saved record, a board with 40 pieces, to and from memory, and the
// game thread's part of a save to disk.
// The reference binary formatter under Mono takes about 140 us and 150 us for the same record
// (tests/persistence/interop/run.sh QUOBBLE_SAVE WORK_DIR bench).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "common/SaveFile.h"
#include "persistence/BoardsStorage.h"
#include "persistence/RecordJson.h"
#include "persistence/Storage.h"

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

// The time the game's thread spends in one save to the data folder, as at a won level: the
// inventory, the board of 40 pieces and the progress, one after the other. The durable part runs
// on the writer thread; each round waits for it and a little more outside the timing, as a
// player's saves come seconds apart.
void BM_SaveRecordToDisk(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "quobble-bench-save";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        quobble::Storage storage(folder);
        std::string error;
        if (!quobble::RecordJson::FromJson(FortyPieces(), storage.BoardsStorage, error)) state.SkipWithError(error.c_str());
        int round = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            switch (round++ % 3) {
                case 0: storage.InventoryStorage.Save(); break;
                case 1: storage.BoardsStorage.Save(); break;
                default: storage.ProgressStorage.Save(); break;
            }
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            quobble::SaveFile::WaitForWrites();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));  // the disk settles, as between a player's saves
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveRecordToDisk)->UseManualTime()->Iterations(150)->Unit(benchmark::kMicrosecond);

#include <benchmark/benchmark.h>

#include <filesystem>

#include "common/DataFolder.h"
#include "common/HttpAnalyticsClient.h"
#include "core/CurrentGame.h"
#include "core/Game.h"
#include "engine/core/Log.h"
#include "persistence/Storage.h"
#include "services/AnalyticsManager.h"

namespace {

std::filesystem::path Scratch(const char* name) {
    auto folder = std::filesystem::temp_directory_path() / "quobble-bench" / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// One design event into the queue file, as a throw or a round reports it during play. The queue
// runs at its cap, so the cost of making room is counted too.
void BM_QueueDesignEvent(benchmark::State& state) {
    engine::SetMinimumLogLevel(engine::LogLevel::Error);
    const auto folder = Scratch("queue");
    quobble::HttpAnalyticsClient client(folder / quobble::HttpAnalyticsClient::QueueFileName, {});
    client.SetEnabledEventSubmission(true);
    client.Initialize();
    for (auto _ : state) client.AddDesignEvent("LaunchBall:LevelSet_0034:Enter");
    engine::SetMinimumLogLevel(engine::LogLevel::Info);
}
BENCHMARK(BM_QueueDesignEvent);

// The facade's whole path for one event: the consent check, the name from the saved progress and
// the current round, and the queue.
void BM_SendRoundCompleted(benchmark::State& state) {
    engine::SetMinimumLogLevel(engine::LogLevel::Error);
    quobble::DataFolder::Set(Scratch("facade"));
    quobble::Game::Reset();
    auto& preferences = quobble::Game::Storage().PlayerPreferences;
    preferences.SetIsAnalyticsConsentAccepted(true);
    preferences.SaveConsent();
    quobble::Game::CurrentGame().LevelData.objectset = {3, 4, 5};
    for (auto _ : state) quobble::Game::Analytics().SendRoundCompleted();
    quobble::Game::Reset();
    quobble::DataFolder::Set({});
    engine::SetMinimumLogLevel(engine::LogLevel::Info);
}
BENCHMARK(BM_SendRoundCompleted);

}  // namespace

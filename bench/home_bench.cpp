#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "common/DataFolder.h"
#include "content/DefinitionAsset.h"
#include "content/home/HomeContent.h"
#include "content/ui/UiContent.h"
#include "core/DefinitionLoader.h"
#include "core/Game.h"
#include "core/GameDefinition.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "persistence/Storage.h"

// The home scene on the shipped content, on a 6 x 4 board. Two renderers: the null one (the
// frame's CPU work, which is all a phone's CPU does) and OpenGL offscreen (Mesa's llvmpipe here,
// so its GPU share is this machine's CPU, not a phone's GPU).
namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<engine::RenderSystem>& NullRenderer() {
    static std::unique_ptr<engine::RenderSystem> renderer;
    return renderer;
}

// False when the renderer cannot be had (no EGL for the offscreen context).
bool UseRenderer(bool gpu) {
    static bool gpuOpen = false;
    if (gpu) {
        NullRenderer().reset();
        if (!gpuOpen) {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            engine::PlatformOptions options;
            options.vsync = false;
            options.audio = false;
            gpuOpen = engine::Platform::Instance().Init(options);
        }
        return gpuOpen;
    }
    if (gpuOpen) return false;  // the window's renderer stays for the rest of the run
    if (!NullRenderer()) {
        NullRenderer() = engine::RenderSystem::CreateNull();
        NullRenderer()->Install();
    }
    return true;
}

// A fresh save on the first 6 x 4 board with consent given: half of it placed, the other twelve
// pieces earned and still to place.
void PrepareHome() {
    static bool registered = false;
    if (!registered) {
        auto definition = std::make_shared<quobble::GameDefinition>();
        const auto problems = quobble::LoadGameDefinition(std::filesystem::path(QUOBBLE_ASSETS_DIR) / "data", *definition);
        if (!problems.empty()) engine::LogError("home_bench: the shipped content has problems");
        quobble::SetDefinitionAsset(definition);
        quobble::RegisterUiContent();
        quobble::RegisterHomeContent();
        registered = true;
    }
    const auto folder = std::filesystem::temp_directory_path() / "quobble-bench" / "home";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::Engine::Instance().Reset();
    quobble::DataFolder::Set(folder);
    quobble::Game::Reset();
    quobble::Game::InitializeDefinition(quobble::DefinitionAsset());
    const auto& boards = quobble::Game::GameDefinition().BoardsData.dataArray;
    int board = 0;
    while (board + 1 < static_cast<int>(boards.size()) && (boards[board].boardwidth != 6 || boards[board].boardheight != 4))
        ++board;
    quobble::Storage& storage = quobble::Game::Storage();
    storage.BoardsStorage.CheatSetBoard(board);
    storage.ProgressStorage.CheatSetLevel(12);
    storage.PlayerPreferences.SaveConsent();
    storage.BoardsStorage.GivePuzzlePieceRewards(24, 6, 4, boards[board].piecesorder);
    for (int i = 0; i < 12; ++i) storage.BoardsStorage.PlacePiece(storage.BoardsStorage.UnplacedPieces().front());
}

void Finish() {
    engine::Engine::Instance().Reset();
    quobble::Game::Reset();
    quobble::DataFolder::Set({});
    engine::SetMinimumLogLevel(engine::LogLevel::Info);
}

// From the load request to the end of the home screen's first frame: the scene is built at the
// end of the requesting frame, and the next frame starts and draws it.
void BM_HomeLoadToFirstFrame(benchmark::State& state) {
    engine::SetMinimumLogLevel(engine::LogLevel::Error);
    if (!UseRenderer(state.range(0) != 0)) {
        state.SkipWithError("no renderer");
        return;
    }
    PrepareHome();
    engine::SceneManager::LoadScene(0);  // the pictures are decoded once, outside the measure
    engine::Engine::Instance().Step(kFrame);
    engine::Engine::Instance().Step(kFrame);
    for (auto _ : state) {
        engine::SceneManager::LoadScene(0);
        engine::Engine::Instance().Step(kFrame);
        engine::Engine::Instance().Step(kFrame);
    }
    Finish();
}

// One frame while the twelve earned pieces fly in, one a second, each flight a second long.
void BM_FrameWhileTwelvePiecesFlyIn(benchmark::State& state) {
    engine::SetMinimumLogLevel(engine::LogLevel::Error);
    if (!UseRenderer(state.range(0) != 0)) {
        state.SkipWithError("no renderer");
        return;
    }
    double flightsStart = 0;
    const auto open = [&] {
        PrepareHome();
        engine::SceneManager::LoadScene(0);
        engine::Engine::Instance().Step(kFrame);
        flightsStart = engine::Time::time + 1.0;
        while (engine::Time::time < flightsStart) engine::Engine::Instance().Step(kFrame);
    };
    open();
    for (auto _ : state) {
        if (engine::Time::time > flightsStart + 12.0) {
            state.PauseTiming();
            open();
            state.ResumeTiming();
        }
        engine::Engine::Instance().Step(kFrame);
    }
    Finish();
}
// Every run on the null renderer first: once the window is open its renderer stays.
BENCHMARK(BM_HomeLoadToFirstFrame)->ArgName("gpu")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWhileTwelvePiecesFlyIn)->ArgName("gpu")->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HomeLoadToFirstFrame)->ArgName("gpu")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWhileTwelvePiecesFlyIn)->ArgName("gpu")->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

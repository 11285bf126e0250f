#include <benchmark/benchmark.h>

#include "common/DataFolder.h"
#include "content/ui/UiContent.h"
#include "core/Game.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/RenderSystem.h"
#include "modes/GameModeBase.h"
#include "ui/Message_Screen.h"
#include "ui/UiManager.h"

using namespace quobble;

namespace {

void Prepare() {
    engine::SetMinimumLogLevel(engine::LogLevel::Warning);
    engine::Engine::Instance().Reset();
    DataFolder::Set(std::filesystem::temp_directory_path() / "quobble_ui_bench");
    RegisterUiContent();
}

// The first play UI of the process: its procedural art (rounded panels, shadows, icons) is drawn
// on the way, so this is what the play scene's start pays once.
void BM_PlayUiFirstBuild(benchmark::State& state) {
    Prepare();
    for (auto _ : state) engine::Instantiate(*engine::Resources::Load(UiTemplates::PlayUi));
    engine::Engine::Instance().Reset();
}
BENCHMARK(BM_PlayUiFirstBuild)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every later play scene: the art is shared, only the objects are built.
void BM_PlayUiBuild(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        engine::GameObject& ui = engine::Instantiate(*engine::Resources::Load(UiTemplates::PlayUi));
        state.PauseTiming();
        engine::DestroyImmediate(ui);
        state.ResumeTiming();
    }
    engine::Engine::Instance().Reset();
}
BENCHMARK(BM_PlayUiBuild)->Unit(benchmark::kMicrosecond);

// One frame of the play UI with the quit message open and animating, built by the null renderer.
void BM_PlayUiFrame(benchmark::State& state) {
    Prepare();
    auto renderer = engine::RenderSystem::CreateNull();
    renderer->Install();
    engine::Instantiate(*engine::Resources::Load(UiTemplates::PlayUi));
    engine::Engine::Instance().Step(1.0f / 60);
    Game::Ui()->Popups().Get<Message_Screen>()->Setup(static_cast<int>(MessageType::quit));
    for (auto _ : state) engine::Engine::Instance().Step(1.0f / 60);
    state.counters["drawCalls"] = renderer->lastFrameStats().drawCalls;
    state.counters["graphics"] = renderer->lastFrameStats().renderers;
    engine::Engine::Instance().Reset();
}
BENCHMARK(BM_PlayUiFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

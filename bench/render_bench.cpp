/*
 * Measures the CPU time to build a frame with the null renderer, and the time of a whole platform
 * frame drawn with OpenGL, over one fixed scene. Each benchmark sets up its renderer or platform,
 * has BuildScene fill the shared engine, runs one untimed frame to absorb one-time work and then
 * times further frames. Report copies the last frame's statistics into counters before the engine
 * is reset.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// 500 sprites over 4 materials on the play field and 50 texts on an overlay canvas.
std::vector<ui::Text*> BuildScene() {
    // The benchmark library may call a benchmark function several times to settle on an iteration
    // count, so a new scene must not pile up on an old one.
    Engine::Instance().Reset();
    // The fixed seed repeats the same layout in each run, which keeps timings comparable.
    RandomGenerator random(7);
    auto& camera = GameObject::Create("Main Camera").AddComponent<Camera>();
    camera.transform().SetPosition({0, 1, -10});
    camera.orthographicSize = 9.6f;
    const SpritePtr sprite = Sprite::Create(Texture::White(), 1.0f);
    MaterialPtr materials[4];
    for (int m = 0; m < 4; ++m) {
        materials[m] = Material::Create("Material " + std::to_string(m));
        materials[m]->color = {0.2f * m, 1, 1 - 0.2f * m, 1};
    }
    for (int i = 0; i < 500; ++i) {
        auto& sr = GameObject::Create("Obstacle").AddComponent<SpriteRenderer>();
        sr.sprite = sprite;
        // Neighbours in creation order never share a material, and each of the four gets 125
        // sprites.
        sr.SetSharedMaterial(materials[i % 4]);
        sr.transform().SetPosition({random.Range(-5.0f, 5.0f), random.Range(-8.0f, 10.0f), 0});
        sr.transform().SetEulerAngles({0, 0, random.Range(0.0f, 360.0f)});
        sr.transform().SetLocalScale(glm::vec3(random.Range(0.2f, 0.8f)));
    }
    auto& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<ui::Canvas>();
    std::vector<ui::Text*> texts;
    for (int i = 0; i < 50; ++i) {
        auto& rt = ui::RectTransform::Create("Text", &canvas.transform());
        rt.SetSizeDelta({500, 80});
        // Two columns at x -250 and 250, with y climbing 36 per text from -900 to 864.
        rt.SetAnchoredPosition({(i % 2) * 500.0f - 250, i * 36.0f - 900});
        auto& text = rt.gameObject().AddComponent<ui::Text>();
        text.fontSize = 40;
        text.SetText("<color=yellow>Level</color> " + std::to_string(i + 1));
        texts.push_back(&text);
    }
    return texts;
}

// The counters are plain values of the last rendered frame, neither summed nor averaged over the
// iterations.
void Report(benchmark::State& state, const RenderSystem& renderer) {
    const RenderStats& stats = renderer.lastFrameStats();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["renderers"] = stats.renderers;
}

// CPU time to build a frame (collect, sort, batch) with the null renderer.
void BM_BuildFrame(benchmark::State& state) {
    auto renderer = RenderSystem::CreateNull();
    BuildScene();
    renderer->Render();  // lays the texts out and fills the glyph atlas once
    for (auto _ : state) renderer->Render();
    Report(state, *renderer);
    Engine::Instance().Reset();
}
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMicrosecond);

// The same with every text rewritten each frame (a ticking HUD): layout cost included.
void BM_BuildFrameTextsChanging(benchmark::State& state) {
    auto renderer = RenderSystem::CreateNull();
    std::vector<ui::Text*> texts = BuildScene();
    renderer->Render();
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        // Each text gets a string unlike its last one: the first iteration writes Time 1 to Time
        // 50, the next Time 2 to Time 51.
        for (size_t i = 0; i < texts.size(); ++i) texts[i]->SetText("Time " + std::to_string((tick + i) % 1000));
        renderer->Render();
    }
    Report(state, *renderer);
    Engine::Instance().Reset();
}
BENCHMARK(BM_BuildFrameTextsChanging)->Unit(benchmark::kMicrosecond);

// Built and drawn with OpenGL (Mesa's software renderer when SDL_VIDEODRIVER=offscreen).
void BM_DrawFrameOpenGl(benchmark::State& state) {
    // The final 0 keeps a driver already set in the environment. The variable has to be in place
    // before Init.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    PlatformOptions options;
    // Waiting for the display's refresh would hide the real cost of a frame.
    options.vsync = false;
    options.audio = false;
    if (!Platform::Instance().Init(options)) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    BuildScene();
    Platform::Instance().Frame(1.0f / 60);
    for (auto _ : state) Platform::Instance().Frame(1.0f / 60);
    Report(state, *RenderSystem::Instance());
    Engine::Instance().Reset();
    Platform::Instance().Shutdown();
}
BENCHMARK(BM_DrawFrameOpenGl)->Unit(benchmark::kMillisecond);

}  // namespace

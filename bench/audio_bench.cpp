// Cost of the audio callback (a 512-frame buffer lasts 10.7 ms) and of making the game's sounds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "content/sounds/BackgroundMusic.h"
#include "content/sounds/GameSounds.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRenderer.h"

namespace {

constexpr int kBufferFrames = 512;

// range(0): voices playing; range(1): pitch in percent (100 plays the samples as they are).
void BM_MixBuffer(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    const float pitch = static_cast<float>(state.range(1)) / 100.0f;
    std::vector<float> samples(engine::AudioClip::frequency * 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.3f * std::sin(0.05f * static_cast<float>(i));
    const auto clip = engine::AudioClip::Create("bench", std::move(samples), 1);

    engine::AudioRenderer renderer;
    std::vector<engine::AudioRenderer::Command> commands;
    for (int v = 0; v < voices; ++v) {
        engine::AudioRenderer::Command start;
        start.slot = static_cast<uint8_t>(v);
        start.serial = static_cast<uint32_t>(v + 1);
        start.clip = clip.get();
        start.loop = true;
        start.gain = 0.05f;
        start.pitch = pitch;
        commands.push_back(start);
    }
    renderer.Submit(commands);
    std::vector<float> out(kBufferFrames * engine::AudioRenderer::channels);
    for (auto _ : state) {
        renderer.Render(out.data(), kBufferFrames);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixBuffer)->Args({1, 100})->Args({8, 100})->Args({16, 137})->Args({64, 100})->Args({64, 137});

void BM_MakeBackgroundMusic(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(quobble::MakeBackgroundMusic());
}
BENCHMARK(BM_MakeBackgroundMusic)->Unit(benchmark::kMillisecond);

// Every game sound once, as the first use of each pays for it.
void BM_FirstUseOfEverySound(benchmark::State& state) {
    for (auto _ : state)
        for (std::string_view name : quobble::GameSounds::Names()) benchmark::DoNotOptimize(quobble::GameSounds::Get(name));
}
BENCHMARK(BM_FirstUseOfEverySound)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

/*
 * Times two paths through the engine: raising an event channel with ten listeners, and stepping a
 * scene of a thousand updating objects. Both use the one shared engine instance, so each benchmark
 * resets it before creating its objects and again at the end, leaving none of them to weigh on the
 * next measurement.
 */
#include <benchmark/benchmark.h>

#include "common/EventChannel.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

struct Spinner : engine::Component {
    float angle = 0;
    void Update() override { angle += engine::Time::deltaTime * 90.0f; }
    void OnTick(int v) { angle += static_cast<float>(v); }
};

void BM_RaiseChannelWithTenListeners(benchmark::State& state) {
    engine::Engine::Instance().Reset();
    EventChannel<int> channel;
    std::vector<Spinner*> listeners;
    for (int i = 0; i < 10; ++i) {
        auto& s = engine::GameObject::Create("s").AddComponent<Spinner>();
        channel.Add(&s, &Spinner::OnTick);
    }
    for (auto _ : state) channel.Raise(1);
    engine::Engine::Instance().Reset();
}
BENCHMARK(BM_RaiseChannelWithTenListeners);

void BM_FrameOfThousandObjects(benchmark::State& state) {
    engine::Engine::Instance().Reset();
    for (int i = 0; i < 1000; ++i) engine::GameObject::Create("o").AddComponent<Spinner>();
    // One step before timing, so what new objects cost in their first frame stays out of the
    // result.
    engine::Engine::Instance().Step(1.0f / 60.0f);
    for (auto _ : state) engine::Engine::Instance().Step(1.0f / 60.0f);
    engine::Engine::Instance().Reset();
}
BENCHMARK(BM_FrameOfThousandObjects)->Unit(benchmark::kMicrosecond);

}  // namespace

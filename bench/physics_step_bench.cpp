// The cost of one fixed physics step (transform sync, Box2D, write-back, contact delivery) on a
// level-sized field: static obstacles, spinning kinematic ones and bouncing balls.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;

namespace {

// Gives every ball a collision handler, so contact delivery in the measured step ends in a real
// call.
struct Bounces : Component {
    int count = 0;
    void OnCollisionEnter2D(const Collision2D&) override { ++count; }
};

// Adds to the current scene without clearing it, so callers reset the engine first. Obstacles
// stand ten to a row, rows 1.5 apart: number 23 lands at x = 3 - 4.5 = -1.5, y = 2 * 1.5 + 1 = 4.
void BuildField(int obstacles, int balls) {
    GameObject& ground = GameObject::Create("Ground");
    ground.transform().SetPosition({0, -1, 0});
    ground.AddComponent<BoxCollider2D>().SetSize({12, 1});
    for (int i = 0; i < obstacles; ++i) {
        GameObject& o = GameObject::Create("Obstacle");
        o.transform().SetPosition({static_cast<float>(i % 10) - 4.5f, static_cast<float>(i / 10) * 1.5f + 1.0f, 0});
        o.transform().SetLocalScale({0.6f, 0.3f, 1});
        // The test for 7 comes first, so 0 and 21, which 3 also divides, spin. Thirty obstacles
        // give 5 spinning boxes, 8 static triangles and 17 static boxes.
        if (i % 7 == 0) {
            auto& rb = o.AddComponent<Rigidbody2D>();
            rb.SetBodyType(RigidbodyType2D::Kinematic);
            rb.SetAngularVelocity(90.0f);
            o.AddComponent<BoxCollider2D>();
        } else if (i % 3 == 0) {
            o.AddComponent<PolygonCollider2D>().SetPoints({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}});
        } else {
            o.AddComponent<BoxCollider2D>();
        }
    }
    for (int i = 0; i < balls; ++i) {
        GameObject& ball = GameObject::Create("Ball");
        ball.transform().SetPosition({static_cast<float>(i % 8) - 3.5f, 14.0f + static_cast<float>(i / 8), 0});
        auto& rb = ball.AddComponent<Rigidbody2D>();
        rb.SetMass(8.0f);
        // Sideways speeds cycle through -2 to 2, so the balls spread out instead of dropping in
        // straight columns.
        rb.SetVelocity({static_cast<float>(i % 5) - 2.0f, 0});
        auto& circle = ball.AddComponent<CircleCollider2D>();
        circle.SetRadius(0.35f);
        circle.SetMaterial({0.4f, 0.6f});
        ball.AddComponent<Bounces>();
    }
}

void BM_PhysicsStep(benchmark::State& state) {
    Engine& engine = Engine::Instance();
    engine.Reset();
    BuildField(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (int i = 0; i < 50; ++i) engine.Step(Time::fixedDeltaTime);  // let the balls fall into the field
    // Calls the physics world directly rather than Engine::Step, which keeps the rest of a frame
    // out of the figure.
    for (auto _ : state) PhysicsWorld::Instance().FixedStep(Time::fixedDeltaTime);
    // The extra one is the ground: 30 obstacles and 1 ball make 32.
    state.counters["colliders"] = static_cast<double>(state.range(0) + state.range(1) + 1);
    engine.Reset();
}
// A level holds a few dozen obstacles and one or two balls.
BENCHMARK(BM_PhysicsStep)->Args({30, 1})->Args({60, 2})->Args({200, 50})->Unit(benchmark::kMicrosecond);

void BM_OverlapPoint(benchmark::State& state) {
    Engine& engine = Engine::Instance();
    engine.Reset();
    BuildField(static_cast<int>(state.range(0)), 0);
    engine.Step(Time::fixedDeltaTime);
    float x = -4.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PhysicsWorld::Instance().OverlapPoint({x, 2.5f}));
        // The point walks along y = 2.5, the centre line of the second row, so queries fall on
        // obstacles as well as in the gaps. It restarts at -4 after the first x beyond 4.
        x = x > 4.0f ? -4.0f : x + 0.37f;
    }
    engine.Reset();
}
// A board's worth of pieces: one query per pointer press.
BENCHMARK(BM_OverlapPoint)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

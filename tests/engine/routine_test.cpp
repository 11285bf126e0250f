/*
 * Runs coroutines and timed calls on a component and steps the game clock by hand to see when they
 * resume, repeat or stop. The component writes a mark at each stage, and the tests read those
 * marks together with the engine's count of running routines. Both kinds of work belong to the
 * component that started them, so several tests destroy or deactivate it midway.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

struct Clocked : Component {
    // Holds game times, or negative numbers where only the order of the steps matters.
    std::vector<double> marks;
    Routine WaitTwice(float seconds) {
        co_await Wait(seconds);
        marks.push_back(Time::time);
        co_await Wait(seconds);
        marks.push_back(Time::time);
    }
    Routine Inner() {
        co_await Wait(0.1f);
        marks.push_back(-1);
    }
    Routine Outer() {
        co_await Inner();
        marks.push_back(-2);
    }
    // Has no end of its own, so it stops only when its owner or StopAllRoutines ends it.
    Routine Forever() {
        for (;;) {
            marks.push_back(Time::time);
            co_await NextFrame();
        }
    }
};

struct RoutineTest : ::testing::Test {
    // A step of 0.02 s means a wait can end up to one frame late, hence the tolerance of 0.021
    // below.
    Harness harness{0.02f};
};

TEST_F(RoutineTest, WaitsAreMeasuredInGameTime) {
    auto& c = GameObject::Create("c").AddComponent<Clocked>();
    harness.Frame();
    const double started = Time::time;
    c.StartRoutine(c.WaitTwice(0.5f));
    harness.Advance(0.49);
    EXPECT_TRUE(c.marks.empty());
    harness.Advance(0.02);
    ASSERT_EQ(c.marks.size(), 1u);
    EXPECT_NEAR(c.marks[0] - started, 0.5, 0.021);

    // Half-speed time stretches the real wait but not the game-time one.
    Time::timeScale = 0.5f;
    harness.Advance(0.5);  // advances game time by 0.5 s through 50 real frames
    ASSERT_EQ(c.marks.size(), 2u);
    EXPECT_NEAR(c.marks[1] - c.marks[0], 0.5, 0.021);
}

TEST_F(RoutineTest, AwaitingASubRoutineResumesAfterIt) {
    auto& c = GameObject::Create("c").AddComponent<Clocked>();
    c.StartRoutine(c.Outer());
    harness.Advance(0.2);
    EXPECT_EQ(c.marks, (std::vector<double>{-1, -2}));
    // The inner routine counts as finished too, so neither is left behind.
    EXPECT_EQ(Engine::Instance().RunningRoutineCount(), 0);
}

TEST_F(RoutineTest, RoutinesStopWithTheirOwnerAndWithStopAll) {
    auto& a = GameObject::Create("a").AddComponent<Clocked>();
    auto& b = GameObject::Create("b");
    auto& bc = b.AddComponent<Clocked>();
    a.StartRoutine(a.Forever());
    bc.StartRoutine(bc.Forever());
    harness.Frames(3);
    EXPECT_EQ(Engine::Instance().RunningRoutineCount(), 2);

    a.StopAllRoutines();
    // The count is taken after the stop, so any later growth would mean the routine still runs.
    // The destroyed owner is judged by the running count alone, as its marks are gone.
    const size_t aMarks = a.marks.size();
    Destroy(b);
    harness.Frames(3);
    EXPECT_EQ(a.marks.size(), aMarks);
    EXPECT_EQ(Engine::Instance().RunningRoutineCount(), 0);
}

TEST_F(RoutineTest, DeactivatingTheOwnerEndsItsRoutines) {
    auto& c = GameObject::Create("c").AddComponent<Clocked>();
    c.StartRoutine(c.Forever());
    harness.Frame();
    c.gameObject().SetActive(false);
    // No frame is run in between: deactivation ends the routines immediately.
    EXPECT_EQ(Engine::Instance().RunningRoutineCount(), 0);
    EXPECT_FALSE(c.StartRoutine(c.Forever()));  // an inactive object cannot start one
}

// ---- Timed calls ----

TEST_F(RoutineTest, RepeatingCallStartedTwiceTicksOncePerPeriod) {
    auto& c = GameObject::Create("c").AddComponent<Clocked>();
    int ticks = 0;
    c.InvokeRepeating("Tick", 0.0f, 1.0f, [&] { ++ticks; });
    // Reusing the name replaces the first timer. Two live timers would give 8 ticks instead of 4.
    c.InvokeRepeating("Tick", 0.0f, 1.0f, [&] { ++ticks; });
    harness.Advance(3.01);
    EXPECT_EQ(ticks, 4);  // at 0, 1, 2 and 3 seconds
    EXPECT_TRUE(c.IsInvoking("Tick"));
    c.CancelInvoke();
    harness.Advance(2);
    EXPECT_EQ(ticks, 4);
    EXPECT_FALSE(c.IsInvoking("Tick"));
}

TEST_F(RoutineTest, OnceCallsRunAfterTheirDelayAndNotAfterTheOwnerIsGone) {
    auto& a = GameObject::Create("a").AddComponent<Clocked>();
    auto& b = GameObject::Create("b").AddComponent<Clocked>();
    int aCalls = 0, bCalls = 0;
    a.Invoke("Later", 0.5f, [&] { ++aCalls; });
    b.Invoke("Later", 0.5f, [&] { ++bCalls; });
    harness.Advance(0.4);
    EXPECT_EQ(aCalls, 0);
    // Destroyed 0.4 s in, before its call is due at 0.5 s; the clock then goes on to 0.6 s.
    Destroy(b.gameObject());
    harness.Advance(0.2);
    EXPECT_EQ(aCalls, 1);
    EXPECT_EQ(bCalls, 0);
}

}  // namespace

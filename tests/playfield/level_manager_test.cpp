/*
 * Drives LevelManager and its ObstaclesPoolHandler through whole rounds on a stepped clock, and
 * checks the pool on its own without a manager. Build puts both components on one object and
 * listens to the two load events, which append the current frame number to vectors the tests read.
 * RunUntilLoaded steps frames until the finish vector reaches a given length, so a test passes the
 * running total of loads, not one more. The rounds are set with PlayRounds before Build, and
 * NextRound then moves the game on to the following set.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "modes/GameModeBase.h"
#include "playfield/LevelManager.h"
#include "playfield/ObstaclesPoolHandler.h"
#include "playfield/PlayfieldTestFixture.h"

namespace quobble {
namespace {

using playfield_fixtures::Entry;
using playfield_fixtures::Set;
using T = LevelSetObjectType;

// Seven plain templates, one per pool index, named after it.
void RegisterObstacles() {
    for (int k = 0; k < 7; ++k)
        engine::Resources::Register("Test/Obstacle" + std::to_string(k), [](engine::GameObject&) {});
}

ObstaclesPoolHandler& MakePool(engine::GameObject& owner) {
    RegisterObstacles();
    auto& pool = owner.AddComponent<ObstaclesPoolHandler>();
    pool.Parent = &engine::GameObject::Create("Obstacles");
    // Pushed in index order, so template k serves pool index k. The tests rely on this when they
    // look for cubes under index 0 and rings under index 2.
    for (int k = 0; k < 7; ++k) pool.ObstacleTemplates.push_back(engine::Resources::Load("Test/Obstacle" + std::to_string(k)));
    return pool;
}

class LevelManagerTest : public playfield_fixtures::PlayfieldTest {
protected:
    explicit LevelManagerTest(float frameTime = 1.0f / 60.0f) : PlayfieldTest(frameTime) {}

    // As a scene builder does: the fields are set before the components wake.
    void Build() {
        engine::Engine::Instance().BeginBuild();
        engine::GameObject& obj = engine::GameObject::Create("LevelManager");
        pool_ = &MakePool(obj);
        manager_ = &obj.AddComponent<LevelManager>();
        manager_->PoolHandler = pool_;
        engine::Engine::Instance().EndBuild();
        // Added after the components have woken. The first load is still caught, because it starts
        // in a later frame, not during the build.
        LevelManager::OnLevelStartLoad.Add([this] { startFrames_.push_back(engine::Time::frameCount); });
        LevelManager::OnLevelFinishedLoading.Add([this] { finishFrames_.push_back(engine::Time::frameCount); });
    }
    // The cap of 600 frames, ten seconds at the default frame time, ends the wait when a load
    // never finishes. A failed ASSERT leaves this helper but not the test that called it.
    void RunUntilLoaded(size_t loads) {
        for (int i = 0; i < 600 && finishFrames_.size() < loads; ++i) harness_.Frame();
        ASSERT_EQ(finishFrames_.size(), loads);
    }
    void NextRound() {
        // The round number moves before the event is raised, so a listener that reads it already
        // sees the new round.
        Game::CurrentGame().CurrentRound += 1;
        GameModeBase::OnNextRound.Raise();
    }
    // Keeps the order of the child list, which the tests read as creation order: cubes[0] is the
    // object made for the first entry.
    std::vector<engine::GameObject*> Children() const {
        std::vector<engine::GameObject*> out;
        for (engine::Transform* t : pool_->Parent->transform().children()) out.push_back(&t->gameObject());
        return out;
    }

    // Both are null until Build has run, and neither is owned here: the components belong to their
    // game object.
    ObstaclesPoolHandler* pool_ = nullptr;
    LevelManager* manager_ = nullptr;
    std::vector<int64_t> startFrames_;
    std::vector<int64_t> finishFrames_;
};

TEST_F(LevelManagerTest, NextRoundReusesTheFirstObstaclesAndCreatesOnlyWhatIsMissing) {
    PlayRounds({Set({Entry(T::BasicCube, {-3, 0, 0}, {2, 1, 1}), Entry(T::BasicCube, {0, 0, 0}, {2, 1, 1}),
                     Entry(T::BasicCube, {3, 0, 0}, {2, 1, 1})}),
                Set({Entry(T::BasicCube, {-1, 4, 0}, {1, 3, 1}, {0, 0, 45}), Entry(T::Ring, {2, 2, 0}, {1.5f, 1.5f, 1}),
                     Entry(T::BasicCube, {1, 4, 0}, {1, 2, 1})})});
    Build();
    RunUntilLoaded(1);
    const std::vector<engine::GameObject*> cubes = Children();
    ASSERT_EQ(cubes.size(), 3u);

    NextRound();
    RunUntilLoaded(2);
    // The second set asks for cube, ring, cube. Two of the three cubes are used again and one ring
    // is made, so index 0 stays at 3, index 2 has 1, and the parent holds 4 children.
    EXPECT_EQ(pool_->PoolSize(0), 3);
    EXPECT_EQ(pool_->PoolSize(2), 1);
    EXPECT_EQ(Children().size(), 4u);
    // The first two cubes stand at the new entries; the third waits at zero scale where it was.
    EXPECT_EQ(cubes[0]->transform().position(), glm::vec3(-1, 4, 0));
    EXPECT_NEAR(cubes[0]->transform().eulerAngles().z, 45.0f, 1e-3f);
    EXPECT_EQ(cubes[0]->transform().localScale(), glm::vec3(1, 3, 1));
    EXPECT_EQ(cubes[1]->transform().position(), glm::vec3(1, 4, 0));
    EXPECT_EQ(cubes[1]->transform().localScale(), glm::vec3(1, 2, 1));
    EXPECT_EQ(cubes[2]->transform().position(), glm::vec3(3, 0, 0));
    EXPECT_EQ(cubes[2]->transform().localScale(), glm::vec3(0.0f));
    // A spare obstacle is hidden by its zero scale alone and its object stays active.
    EXPECT_TRUE(cubes[2]->activeSelf());
    // Counts the entries of the current set, not the four objects that exist by now.
    EXPECT_EQ(manager_->totalObjects(), 3);
}

TEST_F(LevelManagerTest, ASetWithoutObstaclesStartsAndFinishesInOneFrame) {
    PlayRounds({Set({}), Set({})});
    Build();
    RunUntilLoaded(1);
    // Comparing the whole vectors also shows that one finish came with exactly one start.
    EXPECT_EQ(startFrames_, finishFrames_);

    // Nothing to take away: a second after the round changes the next set is there.
    NextRound();
    const double changed = engine::Time::time;
    RunUntilLoaded(2);
    // The tolerance is a little more than one frame of 1/60 s, about 0.017 s, since the end of the
    // wait is only seen on a frame boundary.
    EXPECT_NEAR(engine::Time::time - changed, 1.0, 0.02);
    EXPECT_EQ(startFrames_.back(), finishFrames_.back());
}

TEST_F(LevelManagerTest, LoadingTheSameRoundAgainDoesNothing) {
    PlayRounds({Set({Entry(T::Ring)})});
    Build();
    harness_.Frame();
    manager_->LoadLevel();
    manager_->LoadLevel();
    RunUntilLoaded(1);
    // Gives a repeated load another second to show itself as a second start, a second finish or a
    // second ring.
    harness_.Frames(60);
    EXPECT_EQ(startFrames_.size(), 1u);
    EXPECT_EQ(finishFrames_.size(), 1u);
    EXPECT_EQ(pool_->PoolSize(2), 1);
}

// Frames of 0.05 s: with 4 entries each obstacle grows a fifth of the way per frame, the first
// step in the frame it is placed.
class LevelManagerStepTest : public LevelManagerTest {
protected:
    LevelManagerStepTest() : LevelManagerTest(0.05f) {}
};

TEST_F(LevelManagerStepTest, ANewObstacleGrowsFromItsTemplatesScale) {
    PlayRounds({Set({Entry(T::BasicCube, {0, 0, 0}, {3, 1, 1}), Entry(T::BasicCube, {1, 1, 0}, {2, 2, 2})})});
    Build();
    harness_.Frame();  // first frame: the build-up starts with the first obstacle's first step
    ASSERT_EQ(Children().size(), 1u);
    // A fifth of the way from scale 1 to 3 is 0.4, which gives 1.4 here. Four more frames of 0.4
    // reach 3.0.
    EXPECT_NEAR(Children()[0]->transform().localScale().x, 1.0f + 2.0f * 0.2f, 1e-5f);
    harness_.Frames(4);
    EXPECT_NEAR(Children()[0]->transform().localScale().x, 3.0f, 1e-5f);
    ASSERT_EQ(Children().size(), 1u);  // the step that reached the end scale still waits a frame
    harness_.Frame();
    ASSERT_EQ(Children().size(), 2u);
}

TEST(ObstaclesPoolTest, TakesBackTheHighestIndexFirstAndTheLastHandedOutFirst) {
    testing_support::Harness harness;
    engine::GameObject& owner = engine::GameObject::Create("Pool");
    ObstaclesPoolHandler& pool = MakePool(owner);
    pool.Initialize();
    ASSERT_EQ(pool.TypesCount, 7);
    engine::GameObject* cubeA = pool.GetObjectFromPool(0);
    engine::GameObject* ring = pool.GetObjectFromPool(2);
    engine::GameObject* right = pool.GetObjectFromPool(6);
    engine::GameObject* cubeB = pool.GetObjectFromPool(0);
    engine::GameObject* left = pool.GetObjectFromPool(5);

    // Index 6 goes first, then 5, then 2, and last the two cubes of index 0 with the later one in
    // front. When an object was handed out matters only within its own index: right comes before
    // cubeB although cubeB left the pool later.
    const std::vector<engine::GameObject*> expected = {right, left, ring, cubeB, cubeA};
    // Each call also takes the object back, which is why the next call moves on and the cubes can
    // be handed out again below.
    for (engine::GameObject* obj : expected) EXPECT_EQ(pool.GetNextToUnload(), obj);
    EXPECT_EQ(pool.GetNextToUnload(), nullptr);

    // Handed out again in creation order, nothing new made.
    EXPECT_TRUE(pool.HasObjectInPool(0));
    EXPECT_EQ(pool.GetObjectFromPool(0), cubeA);
    EXPECT_EQ(pool.GetObjectFromPool(0), cubeB);
    EXPECT_FALSE(pool.HasObjectInPool(0));
    // An empty pool still answers: a third cube is made on demand, and the size grows from 2 to 3.
    EXPECT_NE(pool.GetObjectFromPool(0), nullptr);
    EXPECT_EQ(pool.PoolSize(0), 3);
}

}  // namespace
}  // namespace quobble

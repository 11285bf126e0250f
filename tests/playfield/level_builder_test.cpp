/*
 * Checks that the level builder turns a level set into obstacles at once and removes the old ones
 * just as directly. The fixture puts a builder and a pool holding the play templates on one object
 * and gives the builder a definition with three sets. The tests choose a set through CurrentLevel,
 * call LoadLevel and compare spawnedObjects and the children of the pool's parent with the set's
 * entries. Two further tests cover emptying the preference store and rounding to one decimal.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "common/PreferenceStore.h"
#include "content/play/FieldTemplates.h"
#include "core/GameDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "playfield/LevelBuilder.h"
#include "playfield/LevelManager.h"
#include "playfield/ObstaclesPoolHandler.h"
#include "playfield/PlayTemplates.h"
#include "PlayfieldTestFixture.h"

namespace quobble {
namespace {

using playfield_fixtures::Entry;
using playfield_fixtures::Set;
using Type = LevelSetObjectType;

// Compares each component with a tolerance of 0.001, as positions, scales and angles read back
// from a transform can carry small float errors.
bool Near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-3f)); }

// A builder beside a pool of the game's own obstacle templates, over a definition of three sets.
class LevelBuilderTest : public playfield_fixtures::PlayfieldTest {
protected:
    void SetUp() override {
        PlayfieldTest::SetUp();
        RegisterPlayTemplates();
        // Set 0 has three obstacles, set 1 has none and set 2 has one, so the valid indices are 0
        // to 2.
        definition_.LevelSetsData.LevelSets = {
            Set({Entry(Type::BasicCube, {1, 2, 0}, {2, 0.5f, 1}, {0, 0, 30}),
                 Entry(Type::Ring, {-3, 4, 0}, {1.5f, 1.5f, 1}),
                 Entry(Type::SpinCubeLeft, {0, -2, 0}, {1, 3, 1}, {0, 0, -45})}),
            Set({}),
            Set({Entry(Type::SpinCubeRight, {2, 5, 0})}),
        };
        engine::GameObject& object = engine::GameObject::Create("LevelBuilder");
        pool_ = &object.AddComponent<ObstaclesPoolHandler>();
        // Obstacles are laid out under this object, so its child count shows what is really in the
        // scene, apart from the builder's own list.
        pool_->Parent = &engine::GameObject::Create("Obstacles", &object.transform());
        for (int k = 0; k < PlayTemplates::ObstacleCount; ++k)
            pool_->ObstacleTemplates.push_back(engine::Resources::Load(PlayTemplates::Obstacle(k)));
        builder_ = &object.AddComponent<LevelBuilder>();
        builder_->gameDefinition = &definition_;
    }

    GameDefinition definition_;
    ObstaclesPoolHandler* pool_ = nullptr;
    LevelBuilder* builder_ = nullptr;
};

TEST_F(LevelBuilderTest, ASetIsLaidOutAtOnceAtFullScaleFromThePlayTemplates) {
    builder_->LoadLevel();
    const auto& entries = definition_.LevelSetsData.LevelSets[0].LevelSetObjects;
    ASSERT_EQ(builder_->spawnedObjects.size(), 3u);
    // Frames pass: nothing grows, turns into place or moves in.
    harness_.Frames(30);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const LevelSetObject& entry = entries[i + 2];  // after the ball's start and the ending
        engine::GameObject* obstacle = builder_->spawnedObjects[i].Get();
        ASSERT_NE(obstacle, nullptr);
        EXPECT_EQ(obstacle->transform().parent(), &pool_->Parent->transform());
        // The template is found through the mapped type, not the entry's raw one. Cutting the
        // first ten characters off its resource path leaves the name the obstacle carries.
        EXPECT_EQ(obstacle->name, PlayTemplates::Obstacle(LevelBuilder::MappedObjectType(entry.ObjectType)).substr(10));
        EXPECT_TRUE(Near(obstacle->transform().position(), entry.Position));
        EXPECT_TRUE(Near(obstacle->transform().localScale(), entry.Scale));
    }
    EXPECT_TRUE(Near(builder_->spawnedObjects[0]->transform().eulerAngles(), {0, 0, 30}));
    // The pool's own bookkeeping is left alone.
    for (int k = 0; k < PlayTemplates::ObstacleCount; ++k) EXPECT_EQ(pool_->PoolSize(k), 0);
}

TEST_F(LevelBuilderTest, ANewLayoutOrAClearRemovesTheOldOneAtOnce) {
    builder_->LoadLevel();
    // A copy of the references, because the builder's list is replaced by the next layout. A
    // reference tests false once its object is gone.
    std::vector<engine::Ref<engine::GameObject>> first = builder_->spawnedObjects;
    builder_->CurrentLevel = 2;
    builder_->LoadLevel();
    for (const auto& object : first) EXPECT_FALSE(object);
    ASSERT_EQ(builder_->spawnedObjects.size(), 1u);
    EXPECT_TRUE(Near(builder_->spawnedObjects[0]->transform().position(), {2, 5, 0}));
    // No frame has run since the second LoadLevel, so a count of 1 means that the three old
    // obstacles left the parent within the call.
    EXPECT_EQ(pool_->Parent->transform().childCount(), 1);

    const engine::Ref<engine::GameObject> second = builder_->spawnedObjects[0];
    builder_->ClearObjects();
    EXPECT_FALSE(second);
    EXPECT_TRUE(builder_->spawnedObjects.empty());
}

TEST_F(LevelBuilderTest, SetsWithoutObstaclesOrOutsideTheTableLayNothingOut) {
    // Set 1 exists but is empty, which is no error; 3 is one past the last set and -1 lies before
    // the first, and each of these logs one error.
    const struct {
        int set;
        int errors;
    } cases[] = {{1, 0}, {3, 1}, {-1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        // Lays out the three obstacles of set 0 first, so that an empty result shows they were
        // cleared even when the new index is not valid.
        builder_->CurrentLevel = 0;
        builder_->LoadLevel();
        // Cleared after the first layout, so only errors from the load under test are counted.
        harness_.log().Clear();
        builder_->CurrentLevel = c.set;
        builder_->LoadLevel();
        EXPECT_TRUE(builder_->spawnedObjects.empty());
        EXPECT_EQ(pool_->Parent->transform().childCount(), 0);
        EXPECT_EQ(harness_.log().Count(engine::LogLevel::Error), c.errors);
    }
}

TEST_F(LevelBuilderTest, DeleteDataEmptiesThePreferenceStore) {
    PreferenceStore::Shared().Open(folder_ / PreferenceStore::FileName);
    PreferenceStore::Shared().SetInt("Coins", 40);
    PreferenceStore::Shared().SetFloat("music", -8.0f);
    builder_->DeleteData();
    // Opens the same file again, so that keys still held in it would be found by the checks below.
    PreferenceStore::Shared().Open(folder_ / PreferenceStore::FileName);
    EXPECT_FALSE(PreferenceStore::Shared().HasKey("Coins"));
    EXPECT_FALSE(PreferenceStore::Shared().HasKey("music"));
}

// A tie goes to the even tenth: 0.25 is 2.5 tenths and gives 0.2, while 0.35 is 3.5 tenths and
// gives 0.4. Negative values mirror this, and other values go to the nearest tenth, as -7.96 to
// -8.
TEST(LevelBuilderRounded, RoundsToOneDecimalWithTiesToEven) {
    const struct {
        float in, out;
    } cases[] = {
        {0.25f, 0.2f}, {0.35f, 0.4f}, {-0.25f, -0.2f}, {-0.35f, -0.4f}, {0.26f, 0.3f},
        {-0.26f, -0.3f}, {0.0f, 0.0f}, {1.04f, 1.0f}, {-7.96f, -8.0f}, {12.34f, 12.3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_FLOAT_EQ(LevelBuilder::Rounded(c.in), c.out);
    }
}

}  // namespace
}  // namespace quobble

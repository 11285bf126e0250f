/*
 * Checks how the ball and the ending react to a goal, a reset, a hit, a bounce and a pause, and
 * where the camera looks. The fixture builds both objects in code, and the tests then call the
 * components' handlers directly or raise the GameModeBase events instead of waiting for physics to
 * cause them. Time moves only through harness_.Frame(), half a second a call, so the expected
 * values follow from counting frames. The events and the time limit are shared between tests,
 * which is why the fixture sets them up and puts them back.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "modes/GameModeBase.h"
#include "playfield/CameraFollow.h"
#include "playfield/Object_Ending.h"
#include "playfield/PlayerController.h"
#include "playfield/PlayfieldTestFixture.h"

namespace quobble {
namespace {

using playfield_fixtures::Set;

// Both keys have scale 1, so the clip changes nothing visible; only its name and length matter,
// for the IsPlaying checks. The default 0.3 s is over within one frame of 0.5 s, while the 2 s
// given to EndingSpin outlast several.
std::shared_ptr<engine::AnimationClip> Clip(const char* name, float length = 0.3f) {
    auto clip = std::make_shared<engine::AnimationClip>(name);
    clip->AnimateScale("", {{0.0f, glm::vec3(1.0f)}, {length, glm::vec3(1.0f)}});
    return clip;
}

// A ball (body, bounce sound, spawn clip on its picture) and an ending with its "LevelTrigger"
// sensor and side animation, built as the templates are; frames of 0.5 s.
class BallAndEndingTest : public playfield_fixtures::PlayfieldTest {
protected:
    BallAndEndingTest() : PlayfieldTest(0.5f) {}

    void SetUp() override {
        PlayfieldTest::SetUp();
        // The limit has to be as long as the harness's frame, or a frame would advance the game by
        // less than the 0.5 s the tests count on.
        engine::Time::maximumDeltaTime = 0.5f;
        // The ball's start given here is the position the tests expect after a spawn or a reset.
        PlayRounds({Set({}, {-2.0f, -6.0f, 0.0f}, {1.0f, 2.0f, 0.0f})});
        engine::Engine::Instance().BeginBuild();
        engine::GameObject& ball = engine::GameObject::Create("Ball");
        ball.transform().SetLocalScale(glm::vec3(0.7f));
        body_ = &ball.AddComponent<engine::Rigidbody2D>();
        // Without gravity the ball keeps the position and velocity a test gives it, so these can
        // be compared exactly after a frame.
        body_->SetGravityScale(0.0f);
        boing_ = &ball.AddComponent<engine::AudioSource>();
        boing_->playOnAwake = false;
        // The name must match the path in the spawn clip below. The clip scales this child only,
        // so the ball's own scale stays at 0.7 for the absorb checks.
        engine::GameObject::Create("Visual", &ball.transform());
        auto spawn = std::make_shared<engine::AnimationClip>("Spawn");
        spawn->AnimateScale("Visual", {{0.0f, glm::vec3(0.0f)}, {0.3f, glm::vec3(1.0f)}});
        ball.AddComponent<engine::Animation>().AddClip(spawn);
        player_ = &ball.AddComponent<PlayerController>();

        engine::GameObject& ending = engine::GameObject::Create("Ending");
        engine::GameObject& trigger = engine::GameObject::Create("Trigger", &ending.transform());
        trigger.tag = "LevelTrigger";
        trigger_ = &trigger.AddComponent<engine::BoxCollider2D>();
        trigger_->SetIsTrigger(true);
        engine::GameObject& side = engine::GameObject::Create("Side", &ending.transform());
        side_ = &side.AddComponent<engine::Animation>();
        side_->AddClip(Clip("EndingSpin", 2.0f));
        side_->AddClip(Clip("EndingHit"));
        ending.AddComponent<engine::Animation>();
        ending_ = &ending.AddComponent<Object_Ending>();
        ending_->sideAnim = side_;
        engine::Engine::Instance().EndBuild();
        GameModeBase::OnGamePause.Renew();  // as the level's start does, before the ball's first frame
        harness_.Frame();
        // Counts the goals reported, so a test can tell one report from two.
        GameModeBase::OnPlayerHitEnd.Add([this] { ++goals_; });
    }
    void TearDown() override {
        // This is a static value that outlives the fixture, so later tests in the same process
        // would otherwise run with the longer limit.
        engine::Time::maximumDeltaTime = 0.1f;
        GameModeBase::OnPlayerHitEnd.RemoveAll();  // the listener above captures this fixture
        PlayfieldTest::TearDown();
    }

    // These point into the scene that SetUp builds for each test; the fixture does not own them.
    engine::Rigidbody2D* body_ = nullptr;
    engine::AudioSource* boing_ = nullptr;
    PlayerController* player_ = nullptr;
    engine::BoxCollider2D* trigger_ = nullptr;
    engine::Animation* side_ = nullptr;
    Object_Ending* ending_ = nullptr;
    int goals_ = 0;
};

TEST_F(BallAndEndingTest, TheEndingAbsorbsTheBallInTwoStepsOfHalfASecond) {
    player_->Spawn();
    player_->transform().SetPosition({0.0f, 5.0f, 0.0f});
    // The collider is handed over directly, so no physics step is needed. Its object carries the
    // LevelTrigger tag.
    player_->OnTriggerEnter2D(*trigger_);
    EXPECT_EQ(goals_, 1);
    EXPECT_EQ(Object_Ending::LastHitObjectEnding.Get(), ending_);
    // t = 0.75 at once: a quarter of the size left, three quarters of the way to 0.5 below the ending.
    EXPECT_NEAR(player_->transform().localScale().x, 0.7f * 0.25f, 1e-5f);
    // The ball goes from 5 towards -0.5, a distance of 5.5; three quarters of that is 4.125, which
    // leaves it at 0.875.
    EXPECT_NEAR(player_->transform().position().y, 5.0f + (-0.5f - 5.0f) * 0.75f, 1e-4f);
    harness_.Frame();  // t = 1.5, clamped to 1
    EXPECT_NEAR(player_->transform().localScale().x, 0.0f, 1e-6f);
    EXPECT_NEAR(player_->transform().position().y, -0.5f, 1e-4f);

    // A second entry in the same shot changes nothing; the next spawn restores the ball.
    player_->OnTriggerEnter2D(*trigger_);
    EXPECT_EQ(goals_, 1);
    player_->Spawn();
    EXPECT_EQ(player_->transform().localScale(), glm::vec3(0.7f));
    EXPECT_EQ(player_->transform().position(), glm::vec3(-2.0f, -6.0f, 0.0f));
    EXPECT_FALSE(player_->hasHitEnd);
}

TEST_F(BallAndEndingTest, ResetOfThePlayerStopsAnAbsorbUnderWay) {
    player_->Spawn();
    player_->transform().SetPosition({0.0f, 5.0f, 0.0f});
    player_->OnTriggerEnter2D(*trigger_);
    GameModeBase::OnPlayerReset.Raise();  // the ending stops its routines; the ball goes back
    // The first absorb step was already applied on entry. This frame would take a surviving
    // routine to its end and shrink the ball to 0, so the checks after it prove that the routine
    // is gone and not merely that the ball was put back once.
    harness_.Frame();
    EXPECT_EQ(player_->transform().localScale(), glm::vec3(0.7f));
    EXPECT_EQ(player_->transform().position(), glm::vec3(-2.0f, -6.0f, 0.0f));
}

// The hits come at 0 s and 0.5 s, so their spins would be due at 0.8 s and 1.3 s. At 1.0 s a spin
// could only stem from the first hit and must not play; at 1.5 s the second one's must.
TEST_F(BallAndEndingTest, TheSpinFollowsOnlyTheLastHitByEightTenths) {
    ending_->OnHitAnim();
    harness_.Frame();  // 0.5 s
    ending_->OnHitAnim();
    EXPECT_TRUE(side_->IsPlaying("EndingHit"));
    harness_.Frame();  // 0.5 s after the second hit: the first one's spin was cancelled
    EXPECT_FALSE(side_->IsPlaying("EndingSpin"));
    harness_.Frame();  // 1.0 s
    EXPECT_TRUE(side_->IsPlaying("EndingSpin"));
}

// The expected volumes are the speed divided by 50: (15, -20) has length 25 and gives 0.5, and (5,
// 0) gives 0.1. The pitch is only held to its range.
TEST_F(BallAndEndingTest, BounceVolumeFollowsTheSpeed) {
    const struct {
        glm::vec2 velocity;
        float volume;
    } cases[] = {{{0.0f, 0.0f}, 0.0f}, {{15.0f, -20.0f}, 0.5f}, {{5.0f, 0.0f}, 0.1f}};
    for (const auto& c : cases) {
        body_->SetVelocity(c.velocity);
        // The collision is empty, so the volume can only come from the velocity of the body.
        player_->OnCollisionEnter2D(engine::Collision2D{});
        EXPECT_NEAR(boing_->volume, c.volume, 1e-5f);
        EXPECT_GE(boing_->pitch, 0.9f);
        EXPECT_LE(boing_->pitch, 1.6f);
    }
}

TEST_F(BallAndEndingTest, PauseFreezesTheBallAndResumeGivesItsSpeedBack) {
    player_->Spawn();
    body_->SetVelocity({3.0f, 4.0f});
    GameModeBase::OnGamePause.Raise(true);
    EXPECT_TRUE(body_->isKinematic());
    EXPECT_EQ(body_->velocity(), glm::vec2(0.0f));
    // A frame passes while paused, to show that the stored speed outlasts it and is not just
    // handed back at once.
    harness_.Frame();
    GameModeBase::OnGamePause.Raise(false);
    EXPECT_FALSE(body_->isKinematic());
    EXPECT_EQ(body_->velocity(), glm::vec2(3.0f, 4.0f));
}

TEST(CameraFollowTest, TiltsUpOnlyForABallAt7OrHigher) {
    // The expected height is 1 plus whatever the ball has above 7: at 10 that is 1 + 3 = 4, while
    // at 7.0 and below it stays 1.
    const struct {
        float height;
        glm::vec3 look;
    } cases[] = {{6.9f, {0, 1, 0}}, {7.0f, {0, 1, 0}}, {10.0f, {0, 4, 0}}, {-7.0f, {0, 1, 0}}};
    for (const auto& c : cases) EXPECT_EQ(CameraFollow::LookPoint(c.height), c.look) << c.height;

    testing_support::Harness harness;
    engine::GameObject& ball = engine::GameObject::Create("Ball");
    ball.transform().SetPosition({2.0f, 10.0f, 0.0f});
    CameraFollow& camera = engine::GameObject::Create("Camera").AddComponent<CameraFollow>();
    camera.transform().SetPosition({0.0f, 1.0f, -10.0f});
    camera.Init(&ball.transform());
    harness.Frame();
    EXPECT_EQ(camera.transform().position(), glm::vec3(0.0f, 1.0f, -10.0f));  // turns, never moves
    // From the camera at (0, 1, -10) to the look point (0, 4, 0) is (0, 3, 10). The ball's x of 2
    // plays no part, so the camera does not turn sideways.
    const glm::vec3 expected = glm::normalize(glm::vec3(0.0f, 3.0f, 10.0f));
    // Both vectors have length 1, so a dot product of 1 means they point the same way.
    EXPECT_NEAR(glm::dot(camera.transform().forward(), expected), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace quobble

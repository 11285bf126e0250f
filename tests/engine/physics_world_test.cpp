/*
 * Runs small scenes of boxes and balls through the physics world and checks velocities, contact
 * callbacks, resting heights and repeatability. The harness is given the fixed time step, so one
 * frame stands for one physics step and results can be compared with formulas. Contact tests
 * gather the callbacks of several objects in one shared log, which makes the order between
 * receivers visible. The last two cases copy the world into a PhysicsSnapshot and fly it with
 * PhysicsRun, once beside the live world and once after the scene is gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsSnapshot.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

constexpr float kStep = Time::fixedDeltaTime;
// The expected velocities are worked out with this, so it has to equal the gravity the world uses.
const glm::vec2 kGravity(0.0f, -9.81f);

// Writes every contact callback into a shared log, as "<receiver> <event> <other>", and checks
// that the receiver's body has already written its pose back to the transform.
struct ContactLog : Component {
    // Has no default target and is followed without a check, so it must be set before the first
    // contact; Listen does that.
    std::vector<std::string>* log = nullptr;
    // Stays false after a single mismatch, so a later good callback cannot hide an earlier bad
    // one.
    bool poseWrittenBack = true;
    glm::vec2 firstNormal{0.0f};
    glm::vec2 firstRelativeVelocity{0.0f};
    float heightAtFirstCollision = 0.0f;
    int collisions = 0;

    void Note(const std::string& event, const Collider2D& other) {
        // Static objects have no body to compare with and leave the flag alone. The comparison is
        // exact because the pose should be a plain copy.
        if (Rigidbody2D* rb = GetComponent<Rigidbody2D>())
            poseWrittenBack = poseWrittenBack && glm::vec2(transform().position()) == rb->position();
        log->push_back(gameObject().name + " " + event + " " + other.gameObject().name);
    }
    void OnTriggerEnter2D(Collider2D& other) override { Note("TriggerEnter", other); }
    void OnTriggerExit2D(Collider2D& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        // Only the first contact is kept; a later bounce raises the count but does not overwrite
        // the values.
        if (collisions++ == 0) {
            // front() on an empty vector is undefined, so a collision without contact points
            // leaves a zero normal.
            firstNormal = c.contacts.empty() ? glm::vec2(0.0f) : c.contacts.front().normal;
            firstRelativeVelocity = c.relativeVelocity;
            heightAtFirstCollision = transform().position().y;
        }
        Note("CollisionEnter", *c.collider);
    }
    void OnCollisionExit2D(const Collision2D& c) override { Note("CollisionExit", *c.collider); }
};

// Gets no Rigidbody2D, so the box stands still unless the caller adds one.
GameObject& Box(const std::string& name, glm::vec2 position, glm::vec2 size, bool trigger = false) {
    GameObject& o = GameObject::Create(name);
    o.transform().SetPosition({position, 0.0f});
    auto& box = o.AddComponent<BoxCollider2D>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return o;
}

GameObject& Ball(glm::vec2 position, float radius = 0.35f, float mass = 1.0f) {
    GameObject& o = GameObject::Create("Ball");
    o.transform().SetPosition({position, 0.0f});
    o.AddComponent<Rigidbody2D>().SetMass(mass);
    o.AddComponent<CircleCollider2D>().SetRadius(radius);
    return o;
}

// The log is set after AddComponent returns, so it is not yet there during the component's Awake.
ContactLog& Listen(GameObject& o, std::vector<std::string>& log) {
    auto& l = o.AddComponent<ContactLog>();
    l.log = &log;
    return l;
}

void ExpectNear(glm::vec2 actual, glm::vec2 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

}  // namespace

TEST(PhysicsWorld, ForceActsForOneStepOnly) {
    struct Case {
        float mass;
        glm::vec2 force;
        float gravityScale;
    } cases[] = {
        {1.0f, {100.0f, 200.0f}, 0.0f},
        {2.5f, {-3000.0f, 4000.0f}, 1.0f},  // the controls' launch range
        {0.5f, {0.0f, 10.0f}, 2.0f},
    };
    for (const Case& c : cases) {
        Harness h(kStep);
        Rigidbody2D& rb = *Ball({0, 0}, 0.35f, c.mass).GetComponent<Rigidbody2D>();
        rb.SetGravityScale(c.gravityScale);
        // One step first, so the body is already moving under gravity and the test measures the
        // change and not a start from rest.
        h.Frame();
        const glm::vec2 before = rb.velocity();
        rb.AddForce(c.force);
        h.Frame();
        const glm::vec2 fall = kGravity * c.gravityScale * kStep;
        const std::string what = "mass " + std::to_string(c.mass);
        // One step adds force * step / mass plus gravity's share. For mass 2.5 and force (-3000,
        // 4000), the force part is (-1200, 1600) * kStep.
        ExpectNear(rb.velocity(), before + c.force * kStep / c.mass + fall, 1e-3f, what);
        const glm::vec2 launched = rb.velocity();
        h.Frame();
        // If the force were not cleared after its step, it would show up here a second time.
        ExpectNear(rb.velocity(), launched + fall, 1e-3f, what + ", the step after");
    }
}

TEST(PhysicsWorld, TriggerThenCollisionAreDeliveredAfterTheStepToBothSides) {
    Harness h(kStep);
    std::vector<std::string> log;
    ContactLog& ground = Listen(Box("Ground", {0, 0}, {10, 1}), log);
    // The gate covers y 2.75 to 3.25, so the falling ball passes right through it before it
    // reaches the ground.
    ContactLog& gate = Listen(Box("Gate", {0, 3}, {10, 0.5f}, true), log);
    ContactLog& ball = Listen(Ball({0, 6}), log);
    h.Frames(100);

    // Of the two sides, the collider made first hears first.
    const std::vector<std::string> expected = {
        "Gate TriggerEnter Ball", "Ball TriggerEnter Gate",   "Gate TriggerExit Ball",
        "Ball TriggerExit Gate",  "Ground CollisionEnter Ball", "Ball CollisionEnter Ground",
    };
    ASSERT_GE(log.size(), expected.size());
    // Only the first six entries are compared, because the ball may bounce and add more.
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 6), expected);
    EXPECT_TRUE(ball.poseWrittenBack);
    // Each side sees the normal pointing towards itself and its own velocity relative to the other.
    ExpectNear(ball.firstNormal, {0, 1}, 1e-4f, "ball normal");
    ExpectNear(ground.firstNormal, {0, -1}, 1e-4f, "ground normal");
    // The ball's centre falls from 6 to about 0.85, and sqrt(2 * 9.81 * 5.15) is roughly 10, so 8
    // leaves a margin.
    EXPECT_LT(ball.firstRelativeVelocity.y, -8.0f);  // about sqrt(2 g h) on the way down
    EXPECT_FLOAT_EQ(ground.firstRelativeVelocity.y, -ball.firstRelativeVelocity.y);
    // A trigger reports entering and leaving but never a collision.
    EXPECT_EQ(gate.collisions, 0);
}

TEST(PhysicsWorld, HandlerDestroyingTheOtherObjectStopsItsDelivery) {
    // The ending takes the ball away as it enters.
    struct Eater : Component {
        void OnTriggerEnter2D(Collider2D& other) override { DestroyImmediate(other.gameObject()); }
    };
    Harness h(kStep);
    std::vector<std::string> log;
    Listen(Box("Ground", {0, 0}, {10, 1}), log);
    GameObject& gate = Box("Gate", {0, 3}, {10, 0.5f}, true);
    Listen(gate, log);
    // Added after the log component, so the gate's entry is written before the ball is destroyed.
    gate.AddComponent<Eater>();
    Listen(Ball({0, 6}), log);
    h.Frames(100);
    // The ball's own TriggerEnter, the exits and the landing must all be missing, because the ball
    // went away in the middle of delivery.
    EXPECT_EQ(log, std::vector<std::string>{"Gate TriggerEnter Ball"});
    EXPECT_EQ(GameObject::Find("Ball"), nullptr);
}

TEST(PhysicsWorld, ScaleChangeRebuildsTheFixtures) {
    // The ball lands on the ground's top (y = 0.5) with its centre one scaled radius above it.
    for (float scale : {1.0f, 2.0f, 0.5f}) {
        Harness h(kStep);
        std::vector<std::string> log;
        Box("Ground", {0, 0}, {10, 1});
        GameObject& ball = Ball({0, 5}, 0.5f);
        ContactLog& contacts = Listen(ball, log);
        // The first frame runs at the old scale, so the change below meets a fixture that already
        // exists.
        h.Frame();
        ball.transform().SetLocalScale(glm::vec3(scale));
        h.Frames(80);
        ASSERT_EQ(contacts.collisions, 1) << "scale " << scale;
        // With scale 2 the radius is 1 and the centre should be at 1.5; with 0.5 it is 0.75. The
        // tolerance is wider than at rest because the ball covers a noticeable distance in the
        // step in which it lands.
        EXPECT_NEAR(contacts.heightAtFirstCollision, 0.5f + 0.5f * scale, 0.12f) << "scale " << scale;
        EXPECT_NEAR(ball.transform().position().y, 0.5f + 0.5f * scale, 0.02f) << "at rest, scale " << scale;
    }
}

TEST(PhysicsWorld, RebuildingWhileInsideATriggerDoesNotLeaveAndEnterAgain) {
    Harness h(kStep);
    std::vector<std::string> log;
    Listen(Box("Zone", {0, 0}, {6, 6}, true), log);
    GameObject& ball = Ball({0, 0});
    // Without gravity the ball stays at the centre of the zone, so any exit could come only from
    // the rebuilding.
    ball.GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
    Listen(ball, log);
    h.Frame();
    // The ending shrinks a ball that is inside its trigger, frame by frame.
    for (int i = 0; i < 20; ++i) {
        // The scale runs from 1.0 down to 0.05 and never reaches zero, so the ball always has some
        // area inside the zone.
        ball.transform().SetLocalScale(glm::vec3(1.0f - 0.05f * static_cast<float>(i)));
        h.Frame();
    }
    // Twenty rebuilds add nothing to the one pair of entries from the first step.
    EXPECT_EQ(log, (std::vector<std::string>{"Zone TriggerEnter Ball", "Ball TriggerEnter Zone"}));
}

TEST(PhysicsWorld, KinematicPauseFreezesAndResumesWithTheSavedVelocityAndMass) {
    Harness h(kStep);
    Rigidbody2D& rb = *Ball({0, 0}, 0.35f, 2.0f).GetComponent<Rigidbody2D>();
    rb.SetVelocity({3, 4});
    h.Frame();
    // Read after a step, so it already contains that step's gravity.
    const glm::vec2 saved = rb.velocity();
    const glm::vec2 at = rb.position();
    rb.SetVelocity({0, 0});
    rb.SetIsKinematic(true);
    h.Frames(10);
    // A tolerance of zero: a paused body must not move at all in ten steps.
    ExpectNear(rb.position(), at, 0.0f, "paused");
    rb.SetIsKinematic(false);
    // The velocity was zeroed for the pause, so it is handed back once the body is dynamic again.
    rb.SetVelocity(saved);
    rb.AddForce({100, 0});
    h.Frame();
    // Dividing by 2 checks that the mass survived the pause; with a mass of 1 the push would come
    // out twice as strong.
    ExpectNear(rb.velocity(), saved + glm::vec2(100, 0) * kStep / 2.0f + kGravity * kStep, 1e-3f, "resumed");
}

TEST(PhysicsWorld, MovingTheTransformMovesTheBody) {
    Harness h(kStep);
    GameObject& ball = Ball({0, 0});
    Rigidbody2D& rb = *ball.GetComponent<Rigidbody2D>();
    rb.SetVelocity({5, 5});
    h.Frames(10);
    ball.transform().SetPosition({-2, 7, 0.25f});
    // The old velocity would otherwise carry the ball on from its new place.
    rb.SetVelocity({0, 0});
    h.Frame();
    // The step updates velocity before position, so from rest the ball already drops by g * step *
    // step in the first step.
    ExpectNear(rb.position(), {-2, 7 + kGravity.y * kStep * kStep}, 1e-4f, "after the spawn");
    EXPECT_FLOAT_EQ(ball.transform().position().z, 0.25f);  // depth is the game's
}

TEST(PhysicsWorld, ACopiedBallIsABodyOfItsOwn) {
    // The versus opponent is a copy of the player's live ball.
    Harness h(kStep);
    std::vector<std::string> log;
    Box("Ground", {0, 0}, {20, 1});
    // A mass other than the default of 1, so that a copy which lost it would be noticed.
    GameObject& player = Ball({-3, 3}, 0.35f, 2.0f);
    h.Frame();
    GameObject& opponent = Instantiate(player);
    opponent.transform().SetPosition({3, 6, 0});
    // Added to the copy alone, after copying, so the player's landing does not appear in the log.
    Listen(opponent, log);
    player.GetComponent<Rigidbody2D>()->AddForce({200, 0});
    h.Frames(100);
    EXPECT_GT(player.transform().position().x, -2.0f);
    // The push went to the player; if both shared a body, the copy would have moved sideways too.
    EXPECT_NEAR(opponent.transform().position().x, 3.0f, 1e-3f);
    // Resting height is the ground's top at 0.5 plus the radius of 0.35.
    EXPECT_NEAR(opponent.transform().position().y, 0.85f, 0.02f);
    EXPECT_FLOAT_EQ(opponent.GetComponent<Rigidbody2D>()->mass(), 2.0f);
    EXPECT_EQ(log, std::vector<std::string>{"Ball(Clone) CollisionEnter Ground"});
}

TEST(PhysicsWorld, InactiveOrIgnoredCollidersLetTheBallThrough) {
    constexpr int kBallLayer = 8, kGroundLayer = 9;
    struct Case {
        const char* name;
        bool deactivate;
        bool ignoreLayers;
        bool fallsThrough;
    } cases[] = {
        {"solid", false, false, false},
        {"ground inactive", true, false, true},
        {"layers ignored", false, true, true},
    };
    for (const Case& c : cases) {
        Harness h(kStep);
        GameObject& ground = Box("Ground", {0, 0}, {10, 1});
        ground.layer = kGroundLayer;
        GameObject& ball = Ball({0, 2});
        ball.layer = kBallLayer;
        // The bodies exist before the ground is switched off or the layers are ignored, so the
        // change has to affect a running world.
        h.Frame();
        if (c.deactivate) ground.SetActive(false);
        PhysicsWorld::Instance().IgnoreLayerCollision(kBallLayer, kGroundLayer, c.ignoreLayers);
        h.Frames(60);
        // On solid ground the centre rests at 0.85, so a height below zero means the ball went
        // through.
        EXPECT_EQ(ball.transform().position().y < 0.0f, c.fallsThrough) << c.name;
        // Undone by hand so that the setting cannot reach the next case.
        PhysicsWorld::Instance().IgnoreLayerCollision(kBallLayer, kGroundLayer, false);
    }
}

TEST(PhysicsWorld, TheSameLaunchGivesTheSameFlight) {
    const auto flight = [] {
        Box("Ground", {0, 0}, {20, 1});
        Box("Wall", {6, 3}, {1, 6});
        Box("Post", {2, 2.5f}, {0.3f, 0.3f}).transform().SetEulerAngles({0, 0, 30});
        Rigidbody2D& rb = *Ball({-4, 1}).GetComponent<Rigidbody2D>();
        std::vector<glm::vec2> path;
        // The lambda has no harness of its own and steps the engine that the caller's harness has
        // set up.
        Engine::Instance().Step(kStep);
        rb.AddForce({2400, 1900});
        for (int i = 0; i < 300; ++i) {
            Engine::Instance().Step(kStep);
            path.push_back(rb.position());
        }
        return path;
    };
    std::vector<glm::vec2> first, second;
    {
        // The block ends this harness before the second one begins, so the two flights never share
        // a world.
        Harness h(kStep);
        first = flight();
    }
    {
        Harness h(kStep);
        // Bodies that came and went before must leave no trace.
        std::vector<GameObject*> others;
        // Twenty balls live for five frames and are destroyed before the second flight builds its
        // scene.
        for (int i = 0; i < 20; ++i) others.push_back(&Ball({static_cast<float>(i), 3.0f}));
        h.Frames(5);
        for (GameObject* o : others) DestroyImmediate(*o);
        second = flight();
    }
    ASSERT_EQ(first.size(), second.size());
    // Compared byte for byte with no tolerance, since even a tiny difference could grow with each
    // bounce. The size check above keeps memcmp from reading past the shorter path.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(glm::vec2)), 0);
}

// A snapshot flies what the world would have flown from the same moment: the same bounces off
// static, turning and ignored colliders, and the trigger entered in the same step.
TEST(PhysicsSnapshot, ARunFollowsTheWorldItWasTakenFrom) {
    constexpr int kBallLayer = 8, kGroundLayer = 9;
    for (const bool ignoreGround : {false, true}) {
        SCOPED_TRACE(ignoreGround ? "ground ignored" : "ground solid");
        Harness h(kStep);
        Box("Ground", {0, 0}, {20, 1}).layer = kGroundLayer;
        Box("Wall", {6, 3}, {1, 6});
        Box("Post", {2, 2.5f}, {0.3f, 0.3f}).transform().SetEulerAngles({0, 0, 30});
        GameObject& spinner = Box("Spinner", {-1, 4}, {2.0f, 0.3f});
        auto& turn = spinner.AddComponent<Rigidbody2D>();
        // A kinematic body turns at its set speed and is not pushed by the ball, so the run must
        // carry on its motion as well.
        turn.SetBodyType(RigidbodyType2D::Kinematic);
        turn.SetAngularVelocity(120.0f);
        GameObject& goal = Box("Goal", {4, 1.5f}, {1.0f, 1.0f}, true);
        GameObject& ball = Ball({-4, 1.2f});
        ball.layer = kBallLayer;
        std::vector<std::string> log;
        Listen(ball, log);
        PhysicsWorld::Instance().IgnoreLayerCollision(kBallLayer, kGroundLayer, ignoreGround);
        Rigidbody2D& rb = *ball.GetComponent<Rigidbody2D>();
        h.Frame();

        // Taken before the push, so world and run start from the same moment and are each given
        // the same force.
        const PhysicsSnapshot snapshot = PhysicsWorld::Instance().Snapshot();
        const int body = snapshot.BodyOf(*ball.GetComponent<CircleCollider2D>());
        // The ids name colliders inside the run, which has no game objects to ask.
        const uint32_t ballId = PhysicsSnapshot::IdOf(*ball.GetComponent<CircleCollider2D>());
        const uint32_t goalId = PhysicsSnapshot::IdOf(*goal.GetComponent<BoxCollider2D>());
        ASSERT_GE(body, 0);
        EXPECT_TRUE(snapshot.body(body).dynamic);
        PhysicsRun run(snapshot);
        rb.AddForce({300, 330});
        run.AddForce(body, {300, 330});
        int worldEntry = -1, runEntry = -1;
        for (int i = 0; i < 300; ++i) {
            h.Frame();
            run.Step();
            // The log keeps growing, so the entry is found again in every later step; the check
            // for a negative value keeps the first one.
            if (worldEntry < 0 && std::find(log.begin(), log.end(), "Ball TriggerEnter Goal") != log.end()) worldEntry = i;
            // Began is asked after each step, so the index matches the step in which the trigger
            // was entered.
            if (runEntry < 0 && run.Began(ballId, goalId)) runEntry = i;
            ExpectNear(run.position(body), rb.position(), 1e-4f, "step " + std::to_string(i));
            // Once the paths have parted, further steps would only repeat the same failure.
            if (HasFailure()) break;
        }
        // When the ground is ignored both stay at -1, which also counts as agreement.
        EXPECT_EQ(runEntry, worldEntry);
        EXPECT_EQ(worldEntry >= 0, !ignoreGround);  // without the ground the ball drops below the goal
        PhysicsWorld::Instance().IgnoreLayerCollision(kBallLayer, kGroundLayer, false);
    }
}

// A snapshot is a value of its own: it outlives its scene, and every run of it is the same.
TEST(PhysicsSnapshot, RunsOfASnapshotRepeatAfterTheSceneIsGone) {
    // Declared outside the block so that it is still there after the harness and its scene have
    // been destroyed.
    PhysicsSnapshot snapshot;
    int body = -1;
    {
        Harness h(kStep);
        Box("Ground", {0, 0}, {20, 1});
        Box("Post", {2, 2.5f}, {0.3f, 0.3f}).transform().SetEulerAngles({0, 0, 30});
        GameObject& ball = Ball({-4, 1});
        h.Frame();
        snapshot = PhysicsWorld::Instance().Snapshot();
        body = snapshot.BodyOf(*ball.GetComponent<CircleCollider2D>());
    }
    ASSERT_GE(body, 0);
    const auto flight = [&] {
        // Every flight starts a new run from the same snapshot; if a run changed the snapshot, the
        // second flight would differ.
        PhysicsRun run(snapshot);
        run.AddForce(body, {2400, 1900});
        std::vector<glm::vec2> path;
        for (int i = 0; i < 300; ++i) {
            run.Step();
            path.push_back(run.position(body));
        }
        return path;
    };
    const std::vector<glm::vec2> first = flight(), second = flight();
    // The ball starts at x -4. Without this check, two runs in which nothing moved would also
    // compare as equal.
    EXPECT_GT(first.back().x, -3.0f);
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(glm::vec2)), 0);
}

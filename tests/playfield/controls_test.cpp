/*
 * Checks how drags on the detector become an aim, a launch force or a reset. The helpers turn
 * world points into pointer events in screen pixels and hand them straight to the controls,
 * keeping the last position so that each move carries its own delta. A drag gathers force from
 * those deltas, and its release either raises the launch event, which the fixture records in
 * launched_, or leaves the controls ready. After a launch the controls must be enabled again, or
 * reset, before they aim once more.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "modes/GameModeBase.h"
#include "playfield/Controls.h"
#include "playfield/LevelManager.h"
#include "playfield/PlayfieldTestFixture.h"

namespace quobble {
namespace {

using playfield_fixtures::Set;

// The controls on their drag detector, under a camera that shows 20 units of height (96 pixels a
// unit on the 1080 x 1920 screen), with the aim pivot and strip; ready for the first round.
class ControlsTest : public playfield_fixtures::PlayfieldTest {
protected:
    void SetUp() override {
        PlayfieldTest::SetUp();
        // The second argument is the ball's start, (-2, -7), which the indicator and hint tests
        // expect to find again.
        PlayRounds({Set({}, {-2.0f, -7.0f, 0.0f})});
        engine::GameObject& cam = engine::GameObject::Create("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().SetPosition({0.0f, 0.0f, -10.0f});
        // Half the visible height: 20 units over 1920 pixels give the 96 pixels a unit that
        // Screen() and the pointer deltas rely on.
        cam.AddComponent<engine::Camera>().orthographicSize = 10.0f;
        pivot_ = &engine::GameObject::Create("BallDrag");
        strip_ = &engine::GameObject::Create("Strip", &pivot_->transform()).AddComponent<engine::SpriteRenderer>();
        engine::GameObject& detector = engine::GameObject::Create("DragDetector");
        detector.AddComponent<engine::ui::Image>();
        controls_ = &detector.AddComponent<Controls>();
        controls_->ballDrag = pivot_;
        controls_->ballFx = strip_;
        controls_->force = 100.0f;
        harness_.Frame();
        // Added only after the controls exist, because making them drops the launch listeners
        // added earlier.
        Controls::OnLaunch.Add([this](glm::vec2 f) { launched_ = f; });
        LevelManager::OnLevelFinishedLoading.Raise();  // the round stands: the controls get ready
    }

    // Screen pixels of a world point.
    static glm::vec2 Screen(glm::vec2 world) { return world * 96.0f + glm::vec2(540.0f, 960.0f); }

    void BeginDrag(glm::vec2 world) {
        engine::PointerEventData data;
        data.position = last_ = Screen(world);
        controls_->OnBeginDrag(data);
    }
    // The delta is taken from the previous point, not from the start of the drag. Going from (0,
    // 0) to (0, 3) moves the pointer from y 960 to 1248, a delta of 288 pixels.
    void DragTo(glm::vec2 world) {
        engine::PointerEventData data;
        data.position = Screen(world);
        data.delta = data.position - last_;
        last_ = data.position;
        controls_->OnDrag(data);
    }
    void EndDrag() {
        engine::PointerEventData data;
        data.position = last_;
        controls_->OnEndDrag(data);
    }
    // A release with this much force gathered.
    void ReleaseWith(glm::vec2 force) {
        BeginDrag({0.0f, 0.0f});
        // Written after the drag has begun, since a release without an aim launches nothing, and
        // before the release that reads it. This lets a test pick an exact force without working
        // out a drag for it.
        controls_->ballLaunchForce = force;
        EndDrag();
    }
    bool DetectorTakesPointer() const { return controls_->dragDetector->raycastTarget; }

    Controls* controls_ = nullptr;
    engine::GameObject* pivot_ = nullptr;
    engine::SpriteRenderer* strip_ = nullptr;
    std::optional<glm::vec2> launched_;
    glm::vec2 last_{0.0f};
};

TEST_F(ControlsTest, ReleaseLaunchesAboveThresholdAndCapsAt9000) {
    struct Case {
        glm::vec2 gathered;
        bool launches;
        float magnitude;  // of the launch
    };
    // The 30 degree cases show that the cap shortens the vector as a whole: 12000 is about (10392,
    // 6000) and becomes about (7794, 4500), not each part cut on its own.
    const float c30 = std::cos(glm::radians(30.0f)), s30 = std::sin(glm::radians(30.0f));
    const Case cases[] = {
        {{3000.0f, 0.0f}, false, 0.0f},            // 3000 itself does not launch
        {{-2000.0f, -2000.0f}, false, 0.0f},       // 2828
        {{0.0f, 3000.5f}, true, 3000.5f},
        {{6000.0f * c30, 6000.0f * s30}, true, 6000.0f},
        {{12000.0f * c30, 12000.0f * s30}, true, 9000.0f},  // capped, same direction
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "gathered " << c.gathered.x << ", " << c.gathered.y);
        launched_.reset();
        // A launch in the case before leaves the controls unable to aim, so each case makes them
        // ready first.
        controls_->EnableControls();
        ReleaseWith(c.gathered);
        ASSERT_EQ(launched_.has_value(), c.launches);
        EXPECT_EQ(controls_->hasShotBall, c.launches);
        // A launch also takes the detector out of pointer hits, while a release that is too weak
        // leaves it ready for another try.
        EXPECT_EQ(DetectorTakesPointer(), !c.launches);
        if (!c.launches) continue;
        EXPECT_NEAR(glm::length(*launched_), c.magnitude, 0.01f);
        // The dot product of two unit vectors is 1 only when they point the same way.
        EXPECT_NEAR(glm::dot(glm::normalize(*launched_), glm::normalize(c.gathered)), 1.0f, 1e-6f);
        EXPECT_EQ(controls_->ballLaunchForce, glm::vec2(0.0f));
    }
}

TEST_F(ControlsTest, ForceIsTheSumOfTheDragsMovementsNotItsReach) {
    BeginDrag({0.0f, 0.0f});
    DragTo({0.0f, 3.0f});
    DragTo({0.0f, 5.0f});
    // The indicator stands at the ball's start, turned along the drag and as long as it.
    EXPECT_NEAR(pivot_->transform().localScale().z, 5.0f, 1e-3f);
    EXPECT_NEAR(pivot_->transform().position().x, -2.0f, 1e-5f);
    EXPECT_NEAR(pivot_->transform().forward().y, 1.0f, 1e-4f);
    // Movements of 3 and 2 units add up to 5, and 5 × 8 × 100 gives 4000, enough to launch if
    // released here.
    EXPECT_NEAR(controls_->ballLaunchForce.y, 5.0f * 8.0f * 100.0f, 0.5f);

    DragTo({0.0f, 0.2f});  // back near the start
    // The way back counts as -4.8 units, so the sum is 0.2 units, a force of 160, far below the
    // 3000 needed although the drag once reached 5 units.
    EndDrag();
    EXPECT_FALSE(launched_.has_value());
    EXPECT_FALSE(controls_->hasShotBall);
}

TEST_F(ControlsTest, ADragTooShortToLaunchGreysTheStripAndAsksToPullFurtherNearTheBall) {
    engine::GameObject& hint = engine::GameObject::Create("PullFurther");
    hint.SetActive(false);
    controls_->pullFurtherHint = &hint;
    // The strip's colour is the sign for the player: white when a release would launch, another
    // colour when it would not.
    const auto white = [this] { return strip_->color == engine::Colors::white; };
    BeginDrag({0.0f, 0.0f});
    DragTo({0.0f, 2.0f});  // 1600 of the 3000 a launch needs
    EXPECT_FALSE(white());
    ASSERT_TRUE(hint.activeSelf());
    // The hint is placed from the ball's start, not from the finger, which is at (0, 2).
    EXPECT_EQ(hint.transform().position(), glm::vec3(-2.0f, -7.0f, 0.0f) + controls_->pullFurtherOffset);
    DragTo({0.0f, 4.0f});  // 3200: it would launch
    EXPECT_TRUE(white());
    EXPECT_FALSE(hint.activeSelf());
    // The third move takes the force down to 2400, so strip and hint must follow the present force
    // and not the highest one reached.
    DragTo({0.0f, 3.0f});  // back under the threshold
    EXPECT_FALSE(white());
    EXPECT_TRUE(hint.activeSelf());
    EndDrag();
    EXPECT_FALSE(launched_.has_value());
    EXPECT_FALSE(hint.activeSelf()) << "the hint goes with the finger";
}

TEST_F(ControlsTest, ASecondFingerDuringTheAimNeitherMovesNorEndsIt) {
    // Builds events by hand because the drag helpers set no pointer id and share one last
    // position, which would mix up two fingers. The delta is given in world units and scaled to
    // pixels.
    const auto event = [](int finger, glm::vec2 world, glm::vec2 delta = glm::vec2(0.0f)) {
        engine::PointerEventData data;
        data.pointerId = finger;
        data.position = Screen(world);
        data.delta = delta * 96.0f;
        return data;
    };
    auto data = event(0, {0.0f, 0.0f});
    controls_->OnBeginDrag(data);
    data = event(0, {0.0f, 2.0f}, {0.0f, 2.0f});
    controls_->OnDrag(data);
    // A second finger lands, drags hard and lifts while the first one still aims.
    data = event(1, {3.0f, 0.0f});
    controls_->OnBeginDrag(data);
    data = event(1, {3.0f, 9.0f}, {0.0f, 9.0f});
    // If this drag counted, the force would be 2 + 9 = 11 units, or 8800, and the release after it
    // would launch.
    controls_->OnDrag(data);
    controls_->OnEndDrag(data);
    EXPECT_FALSE(launched_.has_value()) << "the second finger's release does not launch";
    EXPECT_TRUE(controls_->aiming());
    EXPECT_NEAR(controls_->ballLaunchForce.y, 2.0f * 8.0f * 100.0f, 0.5f) << "its drag adds no force";
    EXPECT_NEAR(pivot_->transform().localScale().z, 2.0f, 1e-3f) << "the aim still follows the first finger";

    data = event(0, {0.0f, 5.0f}, {0.0f, 3.0f});
    controls_->OnDrag(data);
    controls_->OnEndDrag(data);
    ASSERT_TRUE(launched_.has_value());
    // Only the first finger's moves of 2 and 3 units count: 5 × 8 × 100 = 4000.
    EXPECT_NEAR(launched_->y, 5.0f * 8.0f * 100.0f, 0.5f);
    // Once the aim is over, a finger still down from before aims nothing.
    launched_.reset();
    // With the controls ready again, this drag is ignored only because it had no OnBeginDrag since
    // the last aim ended.
    controls_->EnableControls();
    data = event(1, {3.0f, 12.0f}, {0.0f, 3.0f});
    controls_->OnDrag(data);
    controls_->OnEndDrag(data);
    EXPECT_FALSE(launched_.has_value());
    EXPECT_EQ(controls_->ballLaunchForce, glm::vec2(0.0f));
}

TEST_F(ControlsTest, AfterALaunchDragsDoNotAimAndBlockTheReset) {
    ReleaseWith({0.0f, 5000.0f});
    ASSERT_TRUE(launched_.has_value());
    launched_.reset();

    BeginDrag({0.0f, 0.0f});
    DragTo({0.0f, 8.0f});
    EndDrag();
    EXPECT_FALSE(launched_.has_value());
    EXPECT_EQ(controls_->ballLaunchForce, glm::vec2(0.0f));
    // A drag begun in flight is remembered even though it aims nothing, so the ResetBall call that
    // follows it does not give up the shot.
    EXPECT_TRUE(controls_->draggedWhileReset);

    int resets = 0;
    Controls::OnReset.Add([&] { ++resets; });
    controls_->ResetBall();  // the drag began during the flight
    EXPECT_EQ(resets, 0);
}

TEST_F(ControlsTest, ResetBallOnlyGivesUpAShotInFlight) {
    struct Case {
        const char* name;
        bool shoot;
        bool reachEnding;
        bool expectReset;
    };
    const Case cases[] = {
        {"ready, nothing in flight", false, false, false},
        {"in flight", true, false, true},
        {"in the ending", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts every case back to the ready state, whatever the one before it left behind.
        controls_->EnableControls();
        int resets = 0;
        Controls::OnReset.Add(&resets, [&] { ++resets; });
        if (c.shoot) ReleaseWith({0.0f, 5000.0f});
        if (c.reachEnding) GameModeBase::OnPlayerHitEnd.Raise();
        controls_->ResetBall();
        EXPECT_EQ(resets, c.expectReset ? 1 : 0);
        // A reset makes the controls ready again; an ignored one leaves them as they were.
        EXPECT_EQ(controls_->hasShotBall, c.shoot && !c.expectReset);
        // The listener refers to this pass's own counter, so it must be removed before the counter
        // goes out of scope.
        Controls::OnReset.RemoveOwner(&resets);
    }
}

TEST_F(ControlsTest, LaunchListenersAddedBeforeTheControlsAreMadeAreDropped) {
    int early = 0;
    Controls::OnLaunch.Add([&](glm::vec2) { ++early; });
    engine::GameObject& other = engine::GameObject::Create("SecondDetector");
    other.AddComponent<engine::ui::Image>();
    // Making a second Controls component drops both the early listener and the one the fixture
    // added, which is why launched_ stays empty too.
    Controls& second = other.AddComponent<Controls>();
    second.EnableControls();
    engine::PointerEventData data;
    second.OnBeginDrag(data);
    second.ballLaunchForce = {0.0f, 5000.0f};
    second.OnEndDrag(data);
    EXPECT_EQ(early, 0);
    EXPECT_FALSE(launched_.has_value());
    // Shows that the launch did take place, so the silent listeners were dropped and not merely
    // left without an event.
    EXPECT_TRUE(second.hasShotBall);
}

}  // namespace
}  // namespace quobble

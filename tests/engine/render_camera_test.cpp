/*
 * Checks how a camera converts between screen pixels, viewport fractions and world positions, and
 * which camera Camera::main() returns. The tests share a fixture that holds the harness and one
 * tagged camera. The conversion tests compare against hand-computed positions or send a point
 * there and back. The others change tags, enabled flags and objects, asking for the main camera
 * after each change.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/epsilon.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "support/Harness.h"

using namespace engine;

namespace {

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps))) << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y
                                                        << "," << b.z;
}

// The play field's camera: at (0, 1, -10), size 9.6 over the 1080 x 1920 reference screen.
struct CameraTest : ::testing::Test {
    // Members are built in declaration order, so the harness is up before the next line creates an
    // object.
    testing_support::Harness harness;
    Camera& camera = GameObject::Create("Main Camera").AddComponent<Camera>();
    CameraTest() {
        camera.gameObject().tag = "MainCamera";
        camera.transform().SetPosition({0, 1, -10});
        camera.orthographicSize = 9.6f;
    }
};

TEST_F(CameraTest, ScreenCornersAndCentreMapToTheVisibleField) {
    struct Case {
        glm::vec3 screen;
        // Half the visible height is 9.6 and half the width 9.6 * 1080 / 1920 = 5.4, so pixel (0,
        // 0) lands at x -5.4 and y 1 - 9.6 = -8.6. The screen z is the distance from the camera:
        // -10 + 10 = 0.
        glm::vec3 world;
    } cases[] = {
        {{540, 960, 10}, {0, 1, 0}},
        {{0, 0, 10}, {-5.4f, 1 - 9.6f, 0}},
        {{1080, 1920, 10}, {5.4f, 1 + 9.6f, 0}},
        {{0, 0, 0}, {-5.4f, 1 - 9.6f, -10}},  // depth 0: on the camera's plane
    };
    for (const Case& c : cases) {
        ExpectNear(camera.ScreenToWorldPoint(c.screen), c.world);
        ExpectNear(camera.WorldToScreenPoint(c.world), c.screen);
    }
}

TEST_F(CameraTest, ConversionsRoundTripUnderRotationAndLookAt) {
    // With a roll, world x and y each depend on both screen axes, so a rotation applied in only
    // one direction breaks the round trip.
    camera.transform().SetEulerAngles({0, 0, 30});
    const glm::vec3 screens[] = {{10, 20, 0}, {1079, 5, 3}, {540.5f, 1800, 10}};
    for (glm::vec3 s : screens) {
        ExpectNear(camera.WorldToScreenPoint(camera.ScreenToWorldPoint(s)), s);
        ExpectNear(camera.ViewportToScreenPoint(camera.ScreenToViewportPoint(s)), s);
        const glm::vec3 v = camera.ScreenToViewportPoint(s);
        ExpectNear(camera.WorldToViewportPoint(camera.ViewportToWorldPoint(v)), v);
    }
    // Looking at a point puts it in the middle of the screen.
    camera.transform().SetEulerAngles({0, 0, 0});
    camera.transform().LookAt({0, 1, 0});
    // The target is 10 units ahead of the camera, which is the z expected here.
    ExpectNear(camera.WorldToViewportPoint({0, 1, 0}), {0.5f, 0.5f, 10});
}

TEST_F(CameraTest, DistinctScreenPointsGiveDistinctWorldPointsAtDepthZero) {
    const glm::vec3 a = camera.ScreenToWorldPoint({100, 100, 0});
    const glm::vec3 b = camera.ScreenToWorldPoint({101, 100, 0});
    const glm::vec3 c = camera.ScreenToWorldPoint({100, 101, 0});
    // The view is 10.8 units wide over 1080 pixels, so one pixel is 0.01 units; the tolerance is a
    // thousandth of that.
    EXPECT_NEAR(b.x - a.x, 10.8f / 1080, 1e-5f);
    EXPECT_NEAR(c.y - a.y, 19.2f / 1920, 1e-5f);
}

TEST_F(CameraTest, MainPrefersTheTaggedCamera) {
    auto& other = GameObject::Create("Other").AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &camera);
    camera.gameObject().tag = "Untagged";
    EXPECT_EQ(Camera::main(), &camera);  // no tag anywhere: the first camera
    // The first camera still exists, but a disabled one is passed over.
    camera.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &other);
}

// Which camera is main as cameras come, go, are copied and move to the persistent objects.
TEST_F(CameraTest, MainIsFoundAmongCamerasThatComeGoAndMove) {
    auto& hidden = GameObject::Create("Hidden");
    hidden.tag = "MainCamera";
    hidden.SetActive(false);
    hidden.AddComponent<Camera>();  // not awoken until shown
    auto& second = GameObject::Create("Second");
    second.tag = "MainCamera";
    Camera& secondCamera = second.AddComponent<Camera>();
    Camera* copy = nullptr;

    // The steps build on each other and cannot be reordered. The expected camera is a function
    // because copy is still null when the table is built.
    struct Step {
        const char* what;
        std::function<void()> change;
        std::function<Camera*()> expected;
    };
    const Step steps[] = {
        {"two tagged: the first of the scene", [] {}, [&] { return &camera; }},
        {"the first moved to the persistent objects, which come after the scene's",
         [&] { DontDestroyOnLoad(camera.gameObject()); }, [&] { return &secondCamera; }},
        {"the second gone at once", [&] { DestroyImmediate(second); }, [&] { return &camera; }},
        {"an untagged copy while the tagged one is off",
         [&] {
             // The tag goes before the copy is made, so the copy is untagged too; the original is
             // switched off afterwards, so the copy stays enabled.
             camera.gameObject().tag = "Untagged";
             copy = Instantiate(camera.gameObject()).GetComponent<Camera>();
             camera.SetEnabled(false);
         },
         [&] { return copy; }},
        {"no camera enabled, the hidden one shown", [&] {
             copy->SetEnabled(false);
             hidden.SetActive(true);
         }, [&] { return hidden.GetComponent<Camera>(); }},
        {"none enabled", [&] { hidden.GetComponent<Camera>()->SetEnabled(false); }, [] { return nullptr; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(Camera::main(), step.expected());
    }
}

}  // namespace

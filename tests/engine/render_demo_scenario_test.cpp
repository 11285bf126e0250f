/*
 * Steps the demo scene through harness time on a null renderer, comparing ball heights around each
 * stretch, then reads the frame statistics and the log.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/Demo.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// The showcase runs headless: the ball falls, bounces and trails, the button kicks it, and
// nothing complains.
TEST(DemoScenarioTest, ShowcaseRunsHeadlessWithoutErrors) {
    testing_support::Harness harness;
    auto renderer = RenderSystem::CreateNull();
    renderer->Install();
    LoadPlatformDemo(7);
    // One frame runs before the ball is looked up and its starting height taken.
    harness.Frame();
    GameObject* ball = GameObject::Find("Ball");
    ASSERT_NE(ball, nullptr);
    const float startY = ball->transform().position().y;
    harness.Advance(1.0);
    EXPECT_LT(ball->transform().position().y, startY - 1);
    EXPECT_GT(ball->GetComponent<TrailRenderer>()->positionCount(), 3);

    // Measured again after the fall: the press has to lift the ball above where it is now, not
    // above its starting height.
    const float before = ball->transform().position().y;
    GameObject::Find("Bounce Button")->GetComponent<ui::Button>()->Press();
    harness.Advance(0.2);
    EXPECT_GT(ball->transform().position().y, before);

    EXPECT_GT(renderer->lastFrameStats().drawCalls, 0);
    EXPECT_EQ(harness.log().Count(LogLevel::Error), 0);
    EXPECT_EQ(harness.log().Count(LogLevel::Warning), 0);
}

}  // namespace

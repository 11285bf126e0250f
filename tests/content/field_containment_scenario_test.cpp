#include <gtest/gtest.h>

#include <cmath>

#include "content/play/PlayContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/Rigidbody2D.h"
#include "playfield/Controls.h"
#include "playfield/ObstacleSpin.h"
#include "playfield/PlayTemplates.h"
#include "playfield/PlayerController.h"
#include "support/Harness.h"

namespace quobble {
namespace {

engine::GameObject& Place(const std::string& path, glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f),
                          float degrees = 0.0f) {
    engine::GameObject& obj = engine::Instantiate(*engine::Resources::Load(path));
    obj.transform().SetPosition(position);
    obj.transform().SetEulerAngles({0.0f, 0.0f, degrees});
    if (scale != glm::vec3(1.0f)) obj.transform().SetLocalScale(scale);
    return obj;
}

// Full-strength launches in every direction, from the floor and from high up, among the thinnest
// obstacles the content allows, a fast spinner and the ending: the ball stays between the walls and
// above the floor, and only the open top lets it climb out of view.
TEST(FieldContainmentTest, NoLaunchTakesTheBallThroughAWallTheFloorOrAnObstacle) {
    testing_support::Harness harness(0.02f);
    RegisterPlayContent();
    const float radius = 0.35f;
    for (const glm::vec3 start : {glm::vec3(-4.0f, -7.5f, 0.0f), glm::vec3(3.5f, 6.0f, 0.0f), glm::vec3(0.0f, -2.5f, 0.0f)}) {
        for (int degrees = 0; degrees < 360; degrees += 15) {
            SCOPED_TRACE(::testing::Message() << "from " << start.x << ", " << start.y << " at " << degrees);
            engine::Engine::Instance().Reset();
            Place(PlayTemplates::Field, glm::vec3(0.0f));
            // A sliver of a shelf and a sliver of a pillar, 0.1 thick, across the middle.
            Place(PlayTemplates::Obstacle(0), {0.0f, -4.0f, 0.0f}, {6.0f, 0.1f, 1.0f});
            Place(PlayTemplates::Obstacle(0), {-2.0f, 0.0f, 0.0f}, {0.1f, 6.0f, 1.0f});
            engine::GameObject& spinner = Place(PlayTemplates::Obstacle(4), {2.0f, 2.0f, 0.0f}, {3.0f, 0.2f, 1.0f});
            spinner.GetComponent<ObstacleSpin>()->StartSpinning();
            Place(PlayTemplates::Ending, {-3.5f, 4.0f, 0.0f}, glm::vec3(1.0f), 90.0f);
            engine::GameObject& ball = Place(PlayTemplates::Player, start);
            engine::Destroy(*ball.GetComponent<PlayerController>());
            auto* body = ball.GetComponent<engine::Rigidbody2D>();
            body->SetIsKinematic(false);
            harness.Frame();
            const float a = glm::radians(static_cast<float>(degrees));
            body->AddForce(glm::vec2(std::cos(a), std::sin(a)) * Controls::MaxForce);
            int throughShelf = 0;
            glm::vec2 previous = body->position();
            for (int step = 0; step < 400; ++step) {
                harness.Frame();
                const glm::vec2 p = body->position();
                // Passing the shelf's height anywhere over its length means passing through it.
                if ((previous.y < -4.0f) != (p.y < -4.0f) && std::abs(p.x + previous.x) * 0.5f < 3.0f) ++throughShelf;
                previous = p;
                ASSERT_GE(p.x, -5.0f + radius - 0.05f);
                ASSERT_LE(p.x, 5.0f - radius + 0.05f);
                ASSERT_GE(p.y, -8.0f + radius - 0.05f);
            }
            EXPECT_EQ(throughShelf, 0);
        }
    }
}

}  // namespace
}  // namespace quobble

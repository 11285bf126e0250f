/*
 * Asks the physics world two kinds of question, which collider covers a point and what a ray hits
 * first, and checks the answers against shapes worked out by hand. The cases build a small scene
 * in a new harness and query PhysicsWorld::Instance(), mostly without running a frame, so a query
 * has to see objects as they stand at that moment.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::Harness;

TEST(PhysicsQuery, OverlapPointFollowsShapeOffsetScaleRotationAndHierarchy) {
    struct Case {
        const char* name;
        // Kept as a function because the objects can be made only once the case's harness exists.
        std::function<void()> build;
        std::vector<glm::vec2> inside;
        std::vector<glm::vec2> outside;
    } cases[] = {
        {"box turned a quarter",
         [] {
             GameObject& o = GameObject::Create("Box");
             o.transform().SetPosition({2, 0, 0});
             o.transform().SetEulerAngles({0, 0, 90});
             // The quarter turn makes the 2 by 1 box one wide and two tall: x 1.5 to 2.5, y -1 to
             // 1. Unturned it would reach x 3 and wrongly cover (2.9, 0).
             o.AddComponent<BoxCollider2D>().SetSize({2, 1});
         },
         {{2, 0.9f}, {2.4f, -0.9f}},
         {{2.9f, 0}, {2, 1.1f}}},
        {"circle with offset, scaled",
         [] {
             GameObject& o = GameObject::Create("Circle");
             o.transform().SetLocalScale({2, 2, 1});
             auto& c = o.AddComponent<CircleCollider2D>();
             c.SetRadius(0.5f);
             // The scale of 2 applies to offset and radius alike: the centre moves to x 2 and the
             // radius grows to 1, covering x 1 to 3.
             c.SetOffset({1, 0});
         },
         {{2.9f, 0}, {2, 0.9f}},
         {{0.9f, 0}, {0, 0}}},
        {"concave polygon",
         [] {
             // The point (1.5, 1.5) lies in the notch of the L, inside its bounds but outside the
             // shape.
             GameObject::Create("L").AddComponent<PolygonCollider2D>().SetPoints(
                 {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
         },
         {{0.5f, 1.5f}, {1.5f, 0.5f}, {0.5f, 0.5f}},
         {{1.5f, 1.5f}, {2.5f, 0.5f}}},
        {"child of a scaled body",
         [] {
             GameObject& parent = GameObject::Create("Parent");
             parent.transform().SetPosition({5, 5, 0});
             parent.transform().SetLocalScale({2, 2, 1});
             parent.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
             GameObject& child = GameObject::Create("Child", &parent.transform());
             child.transform().SetLocalPosition({1, 0, 0});
             // The local x of 1 is doubled by the parent, giving 5 + 2 = 7, and the unit box
             // becomes two wide: x 6 to 8, y 4 to 6.
             child.AddComponent<BoxCollider2D>();
         },
         {{7.9f, 5}, {6.1f, 5.9f}},
         {{5, 5}, {8.1f, 5}}},
        {"scaled to nothing",
         [] { GameObject::Create("Gone").transform().SetLocalScale(glm::vec3(0.0f));
              // With zero scale the circle has no area, so the query must find nothing, even at
              // its centre.
              GameObject::Find("Gone")->AddComponent<CircleCollider2D>(); },
         {},
         {{0, 0}}},
    };
    for (const Case& c : cases) {
        // Lives for one pass of the loop, so a case never meets the colliders of the one before.
        Harness h(Time::fixedDeltaTime);
        c.build();
        for (glm::vec2 p : c.inside)
            EXPECT_NE(PhysicsWorld::Instance().OverlapPoint(p), nullptr) << c.name << " (" << p.x << ", " << p.y << ")";
        for (glm::vec2 p : c.outside)
            EXPECT_EQ(PhysicsWorld::Instance().OverlapPoint(p), nullptr) << c.name << " (" << p.x << ", " << p.y << ")";
    }
}

TEST(PhysicsQuery, OverlapPointSeesAnObjectWhereTheGameJustPutIt) {
    Harness h(Time::fixedDeltaTime);
    GameObject& piece = GameObject::Create("Piece");
    piece.AddComponent<BoxCollider2D>();
    h.Frame();
    piece.transform().SetPosition({10, 0, 0});
    // No frame has run since the move, so the query itself must take up the new position.
    EXPECT_EQ(PhysicsWorld::Instance().OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(PhysicsWorld::Instance().OverlapPoint({10, 0}), piece.GetComponent<BoxCollider2D>());
    // Disabling counts at once too, without a frame.
    piece.GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(PhysicsWorld::Instance().OverlapPoint({10, 0}), nullptr);
}

TEST(PhysicsQuery, RaycastFindsTheNearestSurface) {
    Harness h(Time::fixedDeltaTime);
    // Made before the nearer box, so answering with the first collider created would fail.
    GameObject& far = GameObject::Create("Far");
    far.transform().SetPosition({3, 0, 0});
    far.AddComponent<BoxCollider2D>();
    GameObject::Create("Near").AddComponent<BoxCollider2D>();
    GameObject::Create("Floor").AddComponent<EdgeCollider2D>().SetPoints({{-10, -2}, {10, -2}});

    // The direction is not of unit length, yet the distance comes in world units: from x -5 to the
    // near box's side at -0.5 is 4.5.
    RaycastHit2D hit = PhysicsWorld::Instance().Raycast({-5, 0.25f}, {2, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name, "Near");
    EXPECT_NEAR(hit.point.x, -0.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);

    hit = PhysicsWorld::Instance().Raycast({-5, 0}, {0, -1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name, "Floor");
    EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);

    // The floor is 2 away, so a limit of 1.5 stops short of it.
    EXPECT_FALSE(PhysicsWorld::Instance().Raycast({-5, 0}, {0, -1}, 1.5f));
    // A ray without a direction hits nothing.
    EXPECT_FALSE(PhysicsWorld::Instance().Raycast({-5, 0}, {0, 0}));
}

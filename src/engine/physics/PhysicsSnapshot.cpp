/*
 * Copies the physics world into plain data and replays that copy in separate Box2D worlds, leaving
 * the scene alone. PhysicsWorld::Snapshot records bodies, fixtures, layers and world settings;
 * each PhysicsRun builds its own b2World from them and is advanced with Step. Body indices are
 * shared between a snapshot and its runs, and colliders are known by id rather than by pointer.
 * After each Step, Began tells which pairs of colliders started to touch in it.
 */
#include "engine/physics/PhysicsSnapshot.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// A fixture's user data carries its collider's id, as in the world (a pointer-sized number: 32 bits
// in WebAssembly, so the collider's layer is kept beside it in the snapshot).
uint32_t ColliderIdOf(b2Fixture* fixture) { return static_cast<uint32_t>(fixture->GetUserData().pointer); }

}  // namespace

struct PhysicsSnapshot::Data {
    // Only the shape that `type` names is filled in. The shapes are held by value, so they outlive
    // the fixture they were copied from.
    struct Fixture {
        b2Shape::Type type = b2Shape::e_circle;
        b2CircleShape circle;
        b2PolygonShape polygon;
        b2EdgeShape edge;
        b2FixtureDef def;  // without its shape
        b2AABB bounds;
    };
    struct Body {
        b2BodyDef def;
        b2MassData mass;
        std::vector<Fixture> fixtures;
    };
    std::vector<Body> bodies;
    // Runs parallel to `bodies`: the same index means the same body.
    std::vector<BodyInfo> info;
    b2Vec2 gravity{0.0f, -9.81f};
    std::array<uint32_t, PhysicsWorld::kLayerCount> layerMasks{};
    // Each collider's layer by its id, so that a run filters contacts by layer as the world does
    // without asking the scene.
    std::unordered_map<uint32_t, int> layers;
    bool allowSleep = true, warmStarting = true, continuous = true, subStepping = false;
};

// Starts with empty data, so the accessors have something to read before a real snapshot is
// assigned.
PhysicsSnapshot::PhysicsSnapshot() : data_(std::make_shared<Data>()) {}

int PhysicsSnapshot::bodyCount() const { return static_cast<int>(data_->bodies.size()); }
// `at` throws std::out_of_range for a bad index, including the -1 that BodyOf returns when it
// finds nothing.
const PhysicsSnapshot::BodyInfo& PhysicsSnapshot::body(int index) const { return data_->info.at(static_cast<size_t>(index)); }
glm::vec2 PhysicsSnapshot::gravity() const { return {data_->gravity.x, data_->gravity.y}; }

uint32_t PhysicsSnapshot::IdOf(const Collider2D& collider) {
    // 0 stands for "not in the simulation": a collider without fixtures has nothing that a
    // snapshot could hold.
    return collider.fixtures_.empty() ? 0u : collider.physicsId_;
}

int PhysicsSnapshot::BodyOf(const Collider2D& collider) const {
    const uint32_t id = IdOf(collider);
    if (id == 0) return -1;
    // A linear search through every fixture, so a caller that asks often does better to keep the
    // index.
    for (size_t b = 0; b < data_->bodies.size(); ++b)
        for (const Data::Fixture& f : data_->bodies[b].fixtures)
            if (static_cast<uint32_t>(f.def.userData.pointer) == id) return static_cast<int>(b);
    return -1;
}

// The box around all fixtures of one collider, which may have several. An unknown id gives a zero
// box at the origin, which can't be told from a real result by its value alone.
std::pair<glm::vec2, glm::vec2> PhysicsSnapshot::Bounds(uint32_t colliderId) const {
    std::pair<glm::vec2, glm::vec2> box{glm::vec2(0.0f), glm::vec2(0.0f)};
    bool any = false;
    for (const Data::Body& body : data_->bodies)
        for (const Data::Fixture& f : body.fixtures) {
            if (static_cast<uint32_t>(f.def.userData.pointer) != colliderId) continue;
            const glm::vec2 lower(f.bounds.lowerBound.x, f.bounds.lowerBound.y);
            const glm::vec2 upper(f.bounds.upperBound.x, f.bounds.upperBound.y);
            // The first fixture sets the box, so that the zero start value does not stretch it.
            // Boxes (1, 1)-(2, 2) and (3, 0)-(4, 1) give (1, 0)-(4, 2).
            box = any ? std::pair{glm::min(box.first, lower), glm::max(box.second, upper)} : std::pair{lower, upper};
            any = true;
        }
    return box;
}

PhysicsSnapshot PhysicsWorld::Snapshot() {
    // Applies transforms the game has moved and pending fixture rebuilds, so that the copy shows
    // the scene as it is now.
    SyncTransforms();
    PhysicsSnapshot snapshot;
    auto data = std::make_shared<PhysicsSnapshot::Data>();
    data->layerMasks = layerMasks_;
    data->gravity = b2Vec2(gravity_.x, gravity_.y);
    // Without a Box2D world the snapshot still carries gravity and layer masks, but no bodies.
    if (world_) {
        data->allowSleep = world_->GetAllowSleeping();
        data->warmStarting = world_->GetWarmStarting();
        data->continuous = world_->GetContinuousPhysics();
        data->subStepping = world_->GetSubStepping();
        // Box2D keeps its lists newest first: the copy is made oldest first, as the world was.
        std::vector<b2Body*> bodies;
        for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
        std::reverse(bodies.begin(), bodies.end());
        for (b2Body* b : bodies) {
            PhysicsSnapshot::Data::Body body;
            b2BodyDef& def = body.def;
            def.type = b->GetType();
            def.position = b->GetPosition();
            def.angle = b->GetAngle();
            def.linearVelocity = b->GetLinearVelocity();
            def.angularVelocity = b->GetAngularVelocity();
            def.linearDamping = b->GetLinearDamping();
            def.angularDamping = b->GetAngularDamping();
            def.allowSleep = b->IsSleepingAllowed();
            def.awake = b->IsAwake();
            def.fixedRotation = b->IsFixedRotation();
            def.bullet = b->IsBullet();
            def.enabled = b->IsEnabled();
            def.gravityScale = b->GetGravityScale();
            b->GetMassData(&body.mass);

            PhysicsSnapshot::BodyInfo info;
            info.mass = b->GetMass();
            // Box2D gives the inertia about the body's origin; taking off mass times squared
            // distance moves it to the centre of mass. With mass 2, centre (1, 0) and inertia 5,
            // the result is 3.
            info.inertia = b->GetInertia() - b->GetMass() * b2Dot(b->GetLocalCenter(), b->GetLocalCenter());
            info.gravityScale = b->GetGravityScale();
            info.dynamic = b->GetType() == b2_dynamicBody;
            info.turning = b->GetType() == b2_kinematicBody && b->GetAngularVelocity() != 0.0f;
            info.position = {b->GetPosition().x, b->GetPosition().y};

            std::vector<b2Fixture*> fixtures;
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
            std::reverse(fixtures.begin(), fixtures.end());
            for (b2Fixture* f : fixtures) {
                PhysicsSnapshot::Data::Fixture copy;
                copy.type = f->GetType();
                // The farthest the shape extends from the body's origin, so it holds at any
                // rotation. A circle of radius 0.5 centred at (3, 4) reaches 5.5.
                float reach = 0.0f;
                switch (copy.type) {
                    case b2Shape::e_circle:
                        copy.circle = *static_cast<b2CircleShape*>(f->GetShape());
                        reach = copy.circle.m_p.Length() + copy.circle.m_radius;
                        break;
                    case b2Shape::e_polygon:
                        copy.polygon = *static_cast<b2PolygonShape*>(f->GetShape());
                        for (int i = 0; i < copy.polygon.m_count; ++i)
                            reach = std::max(reach, copy.polygon.m_vertices[i].Length() + copy.polygon.m_radius);
                        break;
                    case b2Shape::e_edge:
                        copy.edge = *static_cast<b2EdgeShape*>(f->GetShape());
                        reach = std::max(copy.edge.m_vertex1.Length(), copy.edge.m_vertex2.Length());
                        break;
                    default:
                        LogWarning("PhysicsSnapshot: a chain fixture is left out");
                        // Goes on with the next fixture, not just out of the switch, so a chain
                        // adds neither reach nor layer nor fixture.
                        continue;
                }
                info.reach = std::max(info.reach, reach);
                b2FixtureDef& fd = copy.def;
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.restitutionThreshold = f->GetRestitutionThreshold();
                fd.density = f->GetDensity();
                fd.isSensor = f->IsSensor();
                fd.filter = f->GetFilterData();
                const uint32_t id = ColliderIdOf(f);
                const Collider2D* collider = ColliderById(id);
                // The layer is read now because a run has no access to the scene. An id without a
                // collider falls back to layer 0.
                data->layers[id] = collider ? collider->gameObject().layer : 0;
                fd.userData.pointer = static_cast<uintptr_t>(id);
                copy.bounds = f->GetAABB(0);
                // Circles, polygons and single edges have one child each, so child 0 already
                // covers the kinds copied here.
                for (int child = 1; child < f->GetShape()->GetChildCount(); ++child) copy.bounds.Combine(f->GetAABB(child));
                body.fixtures.push_back(copy);
            }
            data->bodies.push_back(std::move(body));
            data->info.push_back(info);
        }
    }
    snapshot.data_ = std::move(data);
    return snapshot;
}

// ---- Runs -------------------------------------------------------------------------------------

class PhysicsRun::Listener : public b2ContactListener, public b2ContactFilter {
public:
    explicit Listener(const PhysicsSnapshot::Data& data) : data_(data) {}

    void BeginContact(b2Contact* contact) override {
        // Box2D calls this during Step. Only ids are kept, so the list does not depend on the
        // contact afterwards.
        began.emplace_back(ColliderIdOf(contact->GetFixtureA()), ColliderIdOf(contact->GetFixtureB()));
    }

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        // Box2D's own category, mask and group rules come first; the layer masks can only forbid
        // more.
        if (!b2ContactFilter::ShouldCollide(a, b)) return false;
        const int layerA = LayerOf(a), layerB = LayerOf(b);
        if (layerA < 0 || layerA >= PhysicsWorld::kLayerCount || layerB < 0 || layerB >= PhysicsWorld::kLayerCount)
            return true;
        // Bit layerB of layerA's mask decides: mask 0b101 lets layer 2 through (shifted: 0b1) and
        // stops layer 1 (shifted: 0b10). Only one side's mask is read, so a pair has to be set
        // alike in both masks.
        return (data_.layerMasks[static_cast<size_t>(layerA)] >> layerB) & 1u;
    }

    std::vector<std::pair<uint32_t, uint32_t>> began;

private:
    int LayerOf(b2Fixture* fixture) const {
        const auto it = data_.layers.find(ColliderIdOf(fixture));
        return it == data_.layers.end() ? 0 : it->second;
    }

    const PhysicsSnapshot::Data& data_;
};

PhysicsRun::PhysicsRun(const PhysicsSnapshot& snapshot)
    : data_(snapshot.data_), listener_(std::make_unique<Listener>(*data_)), world_(std::make_unique<b2World>(data_->gravity)) {
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(listener_.get());
    world_->SetAllowSleeping(data_->allowSleep);
    world_->SetWarmStarting(data_->warmStarting);
    world_->SetContinuousPhysics(data_->continuous);
    world_->SetSubStepping(data_->subStepping);
    bodies_.reserve(data_->bodies.size());
    for (const PhysicsSnapshot::Data::Body& source : data_->bodies) {
        // Bodies are made in snapshot order, which keeps bodies_[i] the same body as index i of
        // the snapshot.
        b2Body* body = world_->CreateBody(&source.def);
        for (const PhysicsSnapshot::Data::Fixture& f : source.fixtures) {
            b2FixtureDef def = f.def;
            // The recorded definition has no shape. Box2D clones the one given here, so pointing
            // into the shared snapshot data is enough.
            def.shape = f.type == b2Shape::e_circle    ? static_cast<const b2Shape*>(&f.circle)
                        : f.type == b2Shape::e_polygon ? static_cast<const b2Shape*>(&f.polygon)
                                                       : static_cast<const b2Shape*>(&f.edge);
            body->CreateFixture(&def);
        }
        // Comes after the fixtures because creating them makes Box2D work the mass out from
        // density, which would overwrite the recorded values. Box2D ignores mass data on bodies
        // that aren't dynamic.
        if (source.def.type == b2_dynamicBody) body->SetMassData(&source.mass);
        bodies_.push_back(body);
    }
}

PhysicsRun::~PhysicsRun() {
    // The world goes before the listener it calls.
    world_.reset();
}

void PhysicsRun::Step() {
    // `began` covers the latest step only, so ask Began before stepping again. Contacts are not
    // part of a snapshot: a pair that already touched when it was taken can count as begun in the
    // first step.
    listener_->began.clear();
    world_->Step(Time::fixedDeltaTime, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
}

void PhysicsRun::AddForce(int body, glm::vec2 force) {
    // Box2D clears forces after each step, so a lasting push needs a call before every Step. The
    // `true` wakes a sleeping body, which would otherwise ignore the force.
    bodies_.at(static_cast<size_t>(body))->ApplyForceToCenter({force.x, force.y}, true);
}

glm::vec2 PhysicsRun::position(int body) const {
    const b2Vec2& p = bodies_.at(static_cast<size_t>(body))->GetPosition();
    return {p.x, p.y};
}

glm::vec2 PhysicsRun::velocity(int body) const {
    const b2Vec2& v = bodies_.at(static_cast<size_t>(body))->GetLinearVelocity();
    return {v.x, v.y};
}

float PhysicsRun::angularVelocity(int body) const { return bodies_.at(static_cast<size_t>(body))->GetAngularVelocity(); }

bool PhysicsRun::Began(uint32_t colliderA, uint32_t colliderB) const {
    // Box2D does not promise which fixture comes first in a contact, so (3, 7) and (7, 3) both
    // match.
    for (const auto& [a, b] : listener_->began)
        if ((a == colliderA && b == colliderB) || (a == colliderB && b == colliderA)) return true;
    return false;
}

}  // namespace engine

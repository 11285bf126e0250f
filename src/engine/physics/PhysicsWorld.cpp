/*
 * Mirrors the scene's rigidbodies and colliders as Box2D bodies and fixtures, steps them, and
 * carries poses and contacts back to the game objects. FixedStep sets the path: transforms into
 * bodies, move targets into velocities, one step, poses back into transforms, then contact events.
 * Changes to colliders mostly just set flags, which RefreshCollider settles at the next sync;
 * queries run that same sync first, so they see the scene as it is now. Box2D's callbacks write
 * only to the pair table, and handlers run after the step, when bodies may be changed again.
 * Fixtures carry collider ids rather than pointers, so a collider that has left is looked up as
 * null.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

// Smaller shapes cannot collide reliably (and Box2D refuses them): they get no fixture.
constexpr float kMinExtent = b2_linearSlop;
// With Box2D's usual slop of 0.005 this is 0.000025 square units.
constexpr float kMinArea = b2_linearSlop * b2_linearSlop;
// A rebuild for a collider whose place on its body moved less than this would only add noise.
constexpr float kRebuildTolerance = 1e-5f;

// Only x and y cross into Box2D; z stays with the transform.
b2Vec2 ToB2(glm::vec2 v) { return {v.x, v.y}; }
glm::vec2 ToGlm(const b2Vec2& v) { return {v.x, v.y}; }

// The same key results whichever way round the ids come: (7, 3) and (3, 7) both put 3 in the upper
// half and 7 in the lower. DeliverContacts relies on this to read the lower id back from the upper
// 32 bits.
uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

// Rebuild stores the id in the fixture's user data.
uint32_t ColliderIdOf(b2Fixture* fixture) { return static_cast<uint32_t>(fixture->GetUserData().pointer); }

// The angle of the object's x axis about world z, in radians.
float AngleOf(const Transform& transform) {
    const glm::vec3 right = transform.right();
    return std::atan2(right.y, right.x);
}

// The result lies between -pi and pi, the shortest way round: 3.5 becomes 3.5 - 6.283 = -2.783.
float WrapAngle(float radians) {
    return std::remainder(radians, 2.0f * glm::pi<float>());
}

// The tolerance is absolute for entries up to 1 and grows with larger ones: an entry of 100 may
// differ by 0.001. This absorbs the rounding of going through world coordinates and back.
bool NearlyEqual(const glm::mat3& a, const glm::mat3& b) {
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            if (std::abs(a[c][r] - b[c][r]) > kRebuildTolerance * std::max(1.0f, std::abs(b[c][r]))) return false;
    return true;
}

bool IsFinite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Moves the body to where the game put the object, if it did.
void FollowTransform(detail::BodyLink& link, const Transform& transform) {
    const glm::vec2 position(transform.position());
    const float angle = AngleOf(transform);
    // Exact comparison works because WriteBack stores the values it reads back from the transform,
    // so an object the game left alone compares equal. A tolerance would swallow small moves by
    // the game.
    if (position == link.syncedPosition && angle == link.syncedAngle) return;
    // The body keeps its last good pose, and since the synced values stay too, the next sync tries
    // again.
    if (!IsFinite(position) || !std::isfinite(angle)) return;
    link.body->SetTransform(ToB2(position), angle);
    // SetTransform leaves a sleeping body asleep; one moved into mid-air would hang there without
    // this.
    if (link.body->GetType() == b2_dynamicBody) link.body->SetAwake(true);
    link.syncedPosition = position;
    link.syncedAngle = angle;
}

// ---- Outline -> Box2D shapes ----------------------------------------------------------------

// Drops points closer than the tolerance to the one before (and, for a closed outline, the last
// points that close up on the first).
std::vector<glm::vec2> Weld(const std::vector<glm::vec2>& points, bool closed) {
    // Squared, to compare with squared distances without a root: with a slop of 0.005 the limit is
    // 0.0075 units.
    const float tolerance2 = (1.5f * b2_linearSlop) * (1.5f * b2_linearSlop);
    std::vector<glm::vec2> out;
    for (glm::vec2 p : points) {
        if (!IsFinite(p)) continue;
        // Measured from the last point kept, not the last one seen. Of points spaced 0.005 apart
        // in a line the second is dropped and the third, now 0.01 away, is kept, so a finely drawn
        // curve thins out without vanishing.
        const bool nearLast = !out.empty() && glm::dot(p - out.back(), p - out.back()) <= tolerance2;
        if (!nearLast) out.push_back(p);
    }
    // At least one point remains even when the whole outline lies within the tolerance; callers
    // then reject it by its count.
    while (closed && out.size() > 1 && glm::dot(out.front() - out.back(), out.front() - out.back()) <= tolerance2)
        out.pop_back();
    return out;
}

// Positive when b turns left from a, zero when they are parallel. The winding, convexity and ear
// tests all rest on this sign.
float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace formula, positive for counter-clockwise order. The unit square (0,0), (1,0), (1,1),
// (0,1) adds up 0 + 1 + 1 + 0 = 2, which gives an area of 1.
float SignedArea(const std::vector<glm::vec2>& polygon) {
    float twice = 0.0f;
    for (size_t i = 0; i < polygon.size(); ++i) twice += Cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    return 0.5f * twice;
}

// Needs counter-clockwise input, as clockwise corners turn right and would fail. Straight corners
// count as convex.
bool IsConvex(const std::vector<glm::vec2>& ccw) {
    const size_t n = ccw.size();
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 a = ccw[i], b = ccw[(i + 1) % n], c = ccw[(i + 2) % n];
        if (Cross(b - a, c - b) < 0.0f) return false;
    }
    return true;
}

// The triangle must be counter-clockwise. Points on its border count as inside, so a corner that
// touches an ear's edge also prevents the cut.
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return Cross(b - a, p - a) >= 0.0f && Cross(c - b, p - b) >= 0.0f && Cross(a - c, p - c) >= 0.0f;
}

// Ear clipping of a counter-clockwise simple polygon.
std::vector<std::array<glm::vec2, 3>> Triangulate(const std::vector<glm::vec2>& ccw) {
    std::vector<std::array<glm::vec2, 3>> triangles;
    std::vector<glm::vec2> rest = ccw;
    // Each pass cuts one corner off, so a simple polygon of n corners ends as n - 2 triangles; a
    // pentagon gives 3.
    while (rest.size() > 3) {
        const size_t n = rest.size();
        bool clipped = false;
        for (size_t i = 0; i < n && !clipped; ++i) {
            const glm::vec2 a = rest[(i + n - 1) % n], b = rest[i], c = rest[(i + 1) % n];
            // An inward corner cannot be an ear, and a straight one would give a triangle without
            // area.
            if (Cross(b - a, c - b) <= 0.0f) continue;
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j)
                if (j != i && j != (i + n - 1) % n && j != (i + 1) % n && InTriangle(rest[j], a, b, c)) empty = false;
            // Another corner inside means the cut would take in space outside the polygon or cross
            // its outline.
            if (!empty) continue;
            triangles.push_back({a, b, c});
            rest.erase(rest.begin() + static_cast<long>(i));
            // Ends the inner loop at once, since n and the indices no longer fit the shortened
            // list.
            clipped = true;
        }
        if (!clipped) return triangles;  // self-intersecting: keep what could be cut
    }
    if (rest.size() == 3) triangles.push_back({rest[0], rest[1], rest[2]});
    return triangles;
}

// Takes the definition by value because it is pointed at a shape on this stack frame; Box2D copies
// the shape in CreateFixture, so the local may go afterwards. The count must not exceed
// b2_maxPolygonVertices, the size of the array below.
void AddConvex(b2Body& body, b2FixtureDef def, const glm::vec2* points, int count, std::vector<b2Fixture*>& out) {
    std::vector<glm::vec2> polygon(points, points + count);
    // Tested again for each piece: an outline of good size can still be cut into slivers too thin
    // for Box2D.
    if (std::abs(SignedArea(polygon)) < kMinArea) return;
    std::array<b2Vec2, b2_maxPolygonVertices> vertices;
    for (int i = 0; i < count; ++i) vertices[static_cast<size_t>(i)] = ToB2(points[i]);
    b2PolygonShape shape;
    shape.Set(vertices.data(), count);
    def.shape = &shape;
    out.push_back(body.CreateFixture(&def));
}

// Turns one outline into a single fixture if Box2D can take it whole, otherwise into one per
// triangle. Outlines that weld down to fewer than three points or to almost no area add nothing.
void AddPolygon(b2Body& body, const b2FixtureDef& def, const std::vector<glm::vec2>& outline,
                std::vector<b2Fixture*>& out) {
    std::vector<glm::vec2> polygon = Weld(outline, true);
    if (polygon.size() < 3 || std::abs(SignedArea(polygon)) < kMinArea) return;
    // IsConvex and Triangulate both read the corners as counter-clockwise.
    if (SignedArea(polygon) < 0.0f) std::reverse(polygon.begin(), polygon.end());
    // A convex outline with too many corners is cut up as well: with Box2D's usual limit of 8, a
    // 12-gon becomes 10 triangles.
    if (IsConvex(polygon) && polygon.size() <= b2_maxPolygonVertices) {
        AddConvex(body, def, polygon.data(), static_cast<int>(polygon.size()), out);
        return;
    }
    for (const auto& triangle : Triangulate(polygon)) AddConvex(body, def, triangle.data(), 3, out);
}

void AddChain(b2Body& body, b2FixtureDef def, const ColliderShapes::Chain& chain, std::vector<b2Fixture*>& out) {
    const std::vector<glm::vec2> points = Weld(chain.points, chain.loop);
    if (points.size() < 2) return;
    // Box2D's chains collide from one side only; separate two-sided edges behave like a wall.
    const size_t segments = chain.loop && points.size() > 2 ? points.size() : points.size() - 1;
    // The modulo joins the last point to the first in a loop: four points give four edges, or
    // three when the chain is open. A loop of two points gets one edge, not the same edge twice.
    for (size_t i = 0; i < segments; ++i) {
        b2EdgeShape edge;
        edge.SetTwoSided(ToB2(points[i]), ToB2(points[(i + 1) % points.size()]));
        def.shape = &edge;
        out.push_back(body.CreateFixture(&def));
    }
}

}  // namespace

// ---- Box2D callbacks: record only -------------------------------------------------------------

class PhysicsWorld::Listener : public b2ContactListener, public b2ContactFilter {
public:
    explicit Listener(PhysicsWorld& world) : world_(world) {}

    // Runs inside the step for each pair of fixtures, while events are per pair of colliders, so
    // the fixture contacts are counted together.
    void BeginContact(b2Contact* contact) override {
        const uint32_t idA = ColliderIdOf(contact->GetFixtureA());
        const uint32_t idB = ColliderIdOf(contact->GetFixtureB());
        Pair& pair = world_.pairs_[PairKey(idA, idB)];
        // Only the first fixture contact describes the touch. A box that slides over a floor made
        // of three triangles may raise the count to 3 and bring it back to 0, yet gives one enter
        // and one exit.
        if (pair.touching++ > 0) return;
        // Remembers a touch that may be over again before the step ends, which the count alone
        // would lose.
        pair.touchedDuringStep = true;
        pair.sensor = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        // The pair may have parted and met again since the last delivery, leaving the earlier
        // touch's points behind.
        pair.contacts.clear();
        // Normalise to the lower id's view: Box2D's order of A and B is not fixed.
        const bool flip = idA > idB;
        b2Body* lower = flip ? contact->GetFixtureB()->GetBody() : contact->GetFixtureA()->GetBody();
        b2Body* higher = flip ? contact->GetFixtureA()->GetBody() : contact->GetFixtureB()->GetBody();
        // Stands in as the point of measurement when there are no contact points, as with sensors.
        b2Vec2 at = lower->GetWorldCenter();
        if (!pair.sensor) {
            b2WorldManifold manifold;
            contact->GetWorldManifold(&manifold);
            // Box2D's normal points from A to B; ours from the higher towards the lower collider.
            const glm::vec2 normal = flip ? ToGlm(manifold.normal) : -ToGlm(manifold.normal);
            for (int i = 0; i < contact->GetManifold()->pointCount; ++i)
                pair.contacts.push_back({ToGlm(manifold.points[i]), normal, manifold.separations[i]});
            if (!pair.contacts.empty()) at = ToB2(pair.contacts.front().point);
        }
        // Measured at the contact point, so spin counts, and before Box2D resolves this contact,
        // so it is the speed of approach. A lower-id body falling at (0, -5) onto a resting one
        // gives (0, -5).
        pair.relativeVelocity =
            ToGlm(lower->GetLinearVelocityFromWorldPoint(at)) - ToGlm(higher->GetLinearVelocityFromWorldPoint(at));
    }

    // Box2D also calls this outside a step, when a touching fixture or body is destroyed or
    // disabled. The entry stays in the table so that DeliverContacts can still find the exit.
    void EndContact(b2Contact* contact) override {
        auto it = world_.pairs_.find(PairKey(ColliderIdOf(contact->GetFixtureA()), ColliderIdOf(contact->GetFixtureB())));
        if (it != world_.pairs_.end() && it->second.touching > 0) --it->second.touching;
    }

    // Box2D asks when two fixtures' boxes first overlap and again after Refilter, not in each
    // step. A layer change therefore has no effect on existing contacts until the fixtures are
    // refiltered.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        if (!b2ContactFilter::ShouldCollide(a, b)) return false;
        const Collider2D* colliderA = world_.ColliderById(ColliderIdOf(a));
        const Collider2D* colliderB = world_.ColliderById(ColliderIdOf(b));
        // A fixture whose collider cannot be found collides with nothing.
        if (!colliderA || !colliderB) return false;
        return !world_.GetIgnoreLayerCollision(colliderA->gameObject().layer, colliderB->gameObject().layer);
    }

private:
    PhysicsWorld& world_;
};

// ---- World ------------------------------------------------------------------------------------

PhysicsWorld& PhysicsWorld::Instance() {
    // Never destroyed: components may still leave the world while the process exits.
    static PhysicsWorld* instance = new PhysicsWorld();
    return *instance;
}

PhysicsWorld::PhysicsWorld() : listener_(std::make_unique<Listener>(*this)) {
    // All bits set: each layer collides with each until IgnoreLayerCollision clears a bit.
    layerMasks_.fill(~0u);
    Engine::Instance().AddSystem(this);
}

// Builds the world on first use, with the gravity set so far. The listener belongs to this object
// and serves each new world in turn. Don't hold the reference across an Unregister, which may
// destroy the world.
b2World& PhysicsWorld::World() {
    if (!world_) {
        world_ = std::make_unique<b2World>(ToB2(gravity_));
        world_->SetContactListener(listener_.get());
        world_->SetContactFilter(listener_.get());
    }
    return *world_;
}

// A fresh world once everything has left it, so that the same scene always starts from the same
// internal state (broad-phase tree, allocator) and replays the same flight.
void PhysicsWorld::DestroyWorldIfEmpty() {
    if (world_ && world_->GetBodyCount() == 0) {
        world_.reset();
        // A world without bodies has no contacts, so what is left here describes touches that are
        // over.
        pairs_.clear();
    }
}

Collider2D* PhysicsWorld::ColliderById(uint32_t id) const {
    auto it = colliderById_.find(id);
    return it == colliderById_.end() ? nullptr : it->second.Get();
}

void PhysicsWorld::SetGravity(glm::vec2 gravity) {
    // A NaN or infinite gravity would spread into the velocity and position of the bodies it acts
    // on.
    if (!IsFinite(gravity)) {
        LogWarning("Physics2D: gravity must be finite; it stays as it was");
        return;
    }
    gravity_ = gravity;
    if (world_) world_->SetGravity(ToB2(gravity));
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) {
        LogWarning("Physics2D: layers are numbered 0 to 31; IgnoreLayerCollision(" + std::to_string(layerA) + ", " +
                   std::to_string(layerB) + ") is ignored");
        return;
    }
    // Both masks change together, so GetIgnoreLayerCollision needs to read only one. Ignoring
    // layers 3 and 5 clears bit 5 in mask 3 and bit 3 in mask 5.
    const auto a = static_cast<size_t>(layerA), b = static_cast<size_t>(layerB);
    if (ignore) {
        layerMasks_[a] &= ~(1u << b);
        layerMasks_[b] &= ~(1u << a);
    } else {
        layerMasks_[a] |= 1u << b;
        layerMasks_[b] |= 1u << a;
    }
    RefilterAll();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    // Layers out of range count as not ignored, so they collide.
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) return false;
    return (layerMasks_[static_cast<size_t>(layerA)] & (1u << layerB)) == 0;
}

// Refilter makes Box2D ask ShouldCollide again for existing contacts and also look anew for pairs
// it had turned down.
void PhysicsWorld::RefilterAll() {
    for (auto& ref : colliders_)
        if (Collider2D* c = ref.Get())
            for (b2Fixture* f : c->fixtures_) f->Refilter();
}

// ---- Registration -----------------------------------------------------------------------------

void PhysicsWorld::Register(Rigidbody2D& rigidbody) {
    EnsureBody(rigidbody);
    // Colliders that were static, or on a body further up, now hang on this one.
    for (auto& ref : colliders_)
        if (Collider2D* c = ref.Get()) c->needsAttach_ = true;
}

// May be called more than once. Attach can reach a rigidbody before its own Register does; the
// body and its entry in bodies_ are then made here, and Register finds them ready.
b2Body* PhysicsWorld::EnsureBody(Rigidbody2D& rb) {
    if (rb.link_.body) return rb.link_.body;
    const Transform& transform = rb.transform();
    b2BodyDef def;
    def.type = rb.type_ == RigidbodyType2D::Dynamic     ? b2_dynamicBody
               : rb.type_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                        : b2_staticBody;
    // Recorded from the pose the body is created with, so the first FollowTransform sees no move.
    rb.link_.syncedPosition = glm::vec2(transform.position());
    rb.link_.syncedAngle = AngleOf(transform);
    def.position = ToB2(rb.link_.syncedPosition);
    def.angle = rb.link_.syncedAngle;
    def.linearVelocity = ToB2(rb.velocity_);
    // The component holds degrees per second, Box2D radians: 180 becomes 3.1416.
    def.angularVelocity = glm::radians(rb.angularVelocity_);
    def.enabled = rb.simulated_ && rb.gameObject().activeInHierarchy();
    rb.link_.body = World().CreateBody(&def);
    bodies_.push_back(Ref<Rigidbody2D>(&rb));
    // Needs link_.body to be set already, or it would return without doing anything.
    ApplyFlags(rb);
    return rb.link_.body;
}

void PhysicsWorld::ApplyFlags(Rigidbody2D& rb) {
    b2Body* body = rb.link_.body;
    // Without a body the settings wait in the component until EnsureBody applies them.
    if (!body) return;
    body->SetGravityScale(rb.gravityScale_);
    body->SetLinearDamping(rb.drag_);
    body->SetAngularDamping(rb.angularDrag_);
    body->SetBullet(rb.continuous_);
    body->SetSleepingAllowed(rb.sleepingAllowed_);
    body->SetFixedRotation(rb.freezeRotation());  // resets the mass data
    ApplyMass(rb);
}

// The body's mass is the one set on the Rigidbody2D; the colliders only shape its inertia.
void PhysicsWorld::ApplyMass(Rigidbody2D& rb) {
    b2Body* body = rb.link_.body;
    if (!body || body->GetType() != b2_dynamicBody) return;
    // Goes back to the mass given by the fixtures, so that a mass set here earlier is not scaled a
    // second time.
    body->ResetMassData();
    b2MassData data;
    body->GetMassData(&data);
    if (data.mass > 0.0f) {
        const float centre2 = b2Dot(data.center, data.center);
        // Box2D gives inertia about the body's origin, but only the part about the centre scales
        // with mass; the offset is taken off and added back. A 2 by 2 box centred at (1, 0) has
        // mass 4 and I = 6.667, so 2.667 about its centre. For a set mass of 2 that becomes 1.333,
        // and 1.333 + 2 = 3.333 about the origin.
        const float inertiaAboutCentre = (data.I - data.mass * centre2) * (rb.mass_ / data.mass);
        data.I = inertiaAboutCentre + rb.mass_ * centre2;
    } else {
        // No fixture gives a shape to scale: the mass sits at the origin, and without inertia
        // torque does not turn the body.
        data.center.SetZero();
        data.I = 0.0f;
    }
    data.mass = rb.mass_;
    body->SetMassData(&data);
}

void PhysicsWorld::Unregister(Rigidbody2D& rb) {
    bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(),
                                 [&](const Ref<Rigidbody2D>& r) { return !r || r.Get() == &rb; }),
                  bodies_.end());
    if (!rb.link_.body) return;
    for (auto& ref : colliders_)
        if (Collider2D* c = ref.Get(); c && c->body_ == rb.link_.body) {
            // Must come before DestroyBody, which frees the body's fixtures and would leave
            // dangling pointers in the collider's list.
            DestroyFixtures(*c);
            c->body_ = nullptr;
            c->attachedTo_.Reset();
            // The next sync finds it a rigidbody further up or gives it a static body of its own.
            c->needsAttach_ = true;
        }
    World().DestroyBody(rb.link_.body);
    rb.link_.body = nullptr;
    DestroyWorldIfEmpty();
}

void PhysicsWorld::Register(Collider2D& collider) {
    // Ids rise in order of registration, the order in which OverlapPointAll answers.
    collider.physicsId_ = nextColliderId_++;
    colliderById_[collider.physicsId_] = Ref<Collider2D>(&collider);
    colliders_.push_back(Ref<Collider2D>(&collider));
    collider.needsAttach_ = true;
}

void PhysicsWorld::Unregister(Collider2D& collider) {
    colliders_.erase(std::remove_if(colliders_.begin(), colliders_.end(),
                                    [&](const Ref<Collider2D>& r) { return !r || r.Get() == &collider; }),
                     colliders_.end());
    // The fixtures go first, while body_ still names their owner; only then can the mass be worked
    // out without them and the collider's own body be destroyed.
    DestroyFixtures(collider);
    if (Rigidbody2D* rb = collider.attachedTo_.Get()) ApplyMass(*rb);
    if (collider.ownBody_.body) {
        World().DestroyBody(collider.ownBody_.body);
        collider.ownBody_.body = nullptr;
    }
    collider.body_ = nullptr;
    // From here the id resolves to null, so DeliverContacts drops the collider's remaining pairs
    // without an event.
    colliderById_.erase(collider.physicsId_);
    collider.physicsId_ = 0;
    DestroyWorldIfEmpty();
}

// ---- Keeping colliders current ----------------------------------------------------------------

void PhysicsWorld::Attach(Collider2D& collider) {
    collider.needsAttach_ = false;
    Rigidbody2D* rb = collider.gameObject().GetComponentInParent<Rigidbody2D>();
    // The nearest rigidbody on the object or above it carries the collider; without one it gets a
    // static body of its own, kept from one attach to the next.
    b2Body* target = rb ? EnsureBody(*rb) : collider.ownBody_.body;
    if (!target) {
        const Transform& transform = collider.transform();
        collider.ownBody_.syncedPosition = glm::vec2(transform.position());
        collider.ownBody_.syncedAngle = AngleOf(transform);
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(collider.ownBody_.syncedPosition);
        def.angle = collider.ownBody_.syncedAngle;
        collider.ownBody_.body = target = World().CreateBody(&def);
    }
    // Register(Rigidbody2D&) flags all colliders, but most may still be on the right body; these
    // keep their fixtures and contacts.
    if (target == collider.body_) return;
    Rigidbody2D* previous = collider.attachedTo_.Get();
    // Has to precede both the change of body_ and the end of the own body, since the fixtures may
    // sit on that very body.
    DestroyFixtures(collider);
    if (previous) ApplyMass(*previous);
    if (rb && collider.ownBody_.body) {
        World().DestroyBody(collider.ownBody_.body);
        collider.ownBody_.body = nullptr;
    }
    collider.body_ = target;
    collider.attachedTo_ = Ref<Rigidbody2D>(rb);
    // The fixtures must be made anew in the frame of the new body.
    collider.needsRebuild_ = true;
}

void PhysicsWorld::DestroyFixtures(Collider2D& collider) {
    // body_ must still be the body that owns these fixtures. With an empty list it is not touched
    // and may be null.
    for (b2Fixture* f : collider.fixtures_) collider.body_->DestroyFixture(f);
    collider.fixtures_.clear();
}

void PhysicsWorld::RefreshCollider(Collider2D& collider) {
    if (collider.needsAttach_) Attach(collider);
    if (!collider.body_) return;
    // A disabled collider loses its fixtures but keeps its body, and the flag set below has them
    // built again once it is enabled.
    if (!collider.isActiveAndEnabled()) {
        if (!collider.fixtures_.empty()) {
            DestroyFixtures(collider);
            if (Rigidbody2D* rb = collider.attachedTo_.Get()) ApplyMass(*rb);
        }
        collider.needsRebuild_ = true;
        return;
    }
    // Before the pose is read below, or a moved static collider would seem displaced on its body
    // and be rebuilt. Bodies of rigidbodies were already moved by SyncTransforms.
    if (collider.ownBody_.body) FollowTransform(collider.ownBody_, collider.transform());

    // Collider-local -> body frame: the body carries position and rotation, the fixtures the rest
    // (scale, and the collider object's place under the body's object).
    const b2Transform& pose = collider.body_->GetTransform();
    glm::mat4 bodyToWorld(1.0f);
    bodyToWorld[0] = glm::vec4(pose.q.c, pose.q.s, 0, 0);
    bodyToWorld[1] = glm::vec4(-pose.q.s, pose.q.c, 0, 0);
    bodyToWorld[3] = glm::vec4(pose.p.x, pose.p.y, 0, 1);
    // Motion shared by body and object cancels out here, so a flying body needs no rebuild. A
    // collider of scale 2 at (6, 0) on an unturned body at (5, 0) gives scale 2 and offset (1, 0),
    // and still does after both move by (3, 0).
    const glm::mat4 m = glm::inverse(bodyToWorld) * collider.transform().localToWorldMatrix();
    const glm::mat3 toBody(glm::vec3(m[0][0], m[0][1], 0), glm::vec3(m[1][0], m[1][1], 0), glm::vec3(m[3][0], m[3][1], 1));

    if (collider.needsRebuild_ || !NearlyEqual(toBody, collider.builtToBody_)) {
        Rebuild(collider, toBody);
    } else if (collider.builtLayer_ != collider.gameObject().layer) {
        collider.builtLayer_ = collider.gameObject().layer;
        // A new layer changes only what the fixtures collide with, not their shape.
        for (b2Fixture* f : collider.fixtures_) f->Refilter();
    }
}

void PhysicsWorld::Rebuild(Collider2D& collider, const glm::mat3& toBody) {
    DestroyFixtures(collider);
    collider.needsRebuild_ = false;
    collider.builtToBody_ = toBody;
    collider.builtLayer_ = collider.gameObject().layer;

    ColliderShapes shapes;
    collider.AppendShapes(toBody, shapes);
    b2FixtureDef def;
    // Density 1 makes each fixture weigh its area, triggers included. ApplyMass scales the sum to
    // the rigidbody's mass, so only the proportions between fixtures matter.
    def.density = 1.0f;
    def.friction = collider.material_.friction;
    def.restitution = collider.material_.bounciness;
    def.isSensor = collider.isTrigger_;
    def.userData.pointer = collider.physicsId_;
    b2Body& body = *collider.body_;
    for (const auto& circle : shapes.circles) {
        // Written as a negated comparison so that a NaN radius is rejected too.
        if (!(circle.radius >= kMinExtent) || !IsFinite(circle.center)) continue;
        b2CircleShape shape;
        shape.m_p = ToB2(circle.center);
        shape.m_radius = circle.radius;
        def.shape = &shape;
        collider.fixtures_.push_back(body.CreateFixture(&def));
    }
    for (const auto& polygon : shapes.polygons) AddPolygon(body, def, polygon, collider.fixtures_);
    for (const auto& chain : shapes.chains) AddChain(body, def, chain, collider.fixtures_);
    // New fixtures alter the body's mass data, which must be brought back to the set mass.
    if (Rigidbody2D* rb = collider.attachedTo_.Get()) ApplyMass(*rb);
}

// Bodies first: RefreshCollider works out a collider's place from its body's pose, and a stale
// pose would look like a shifted collider.
void PhysicsWorld::SyncTransforms() {
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody2D* rb = bodies_[i].Get();
        if (!rb || !rb->link_.body) continue;
        const bool enabled = rb->simulated_ && rb->gameObject().activeInHierarchy();
        if (rb->link_.body->IsEnabled() != enabled) rb->link_.body->SetEnabled(enabled);
        FollowTransform(rb->link_, rb->transform());
    }
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (Collider2D* c = colliders_[i].Get()) RefreshCollider(*c);
}

// ---- Stepping ---------------------------------------------------------------------------------

void PhysicsWorld::StartMoves(float dt) {
    for (auto& ref : bodies_) {
        Rigidbody2D* rb = ref.Get();
        if (!rb || !rb->link_.body || (!rb->moveTarget_ && !rb->rotationTarget_)) continue;
        b2Body& body = *rb->link_.body;
        rb->velocityBeforeMove_ = ToGlm(body.GetLinearVelocity());
        rb->angularVelocityBeforeMove_ = body.GetAngularVelocity();
        // The body travels to its target through the step, meeting others on the way, instead of
        // jumping there. A target 0.5 units away with dt 0.02 gives 25 units per second.
        if (rb->moveTarget_) body.SetLinearVelocity(ToB2((*rb->moveTarget_ - ToGlm(body.GetPosition())) / dt));
        // Takes the short way: from 170 to -170 degrees the difference of -340 wraps to +20.
        if (rb->rotationTarget_) body.SetAngularVelocity(WrapAngle(*rb->rotationTarget_ - body.GetAngle()) / dt);
    }
}

void PhysicsWorld::WriteBack() {
    for (auto& ref : bodies_) {
        Rigidbody2D* rb = ref.Get();
        if (!rb || !rb->link_.body) continue;
        b2Body& body = *rb->link_.body;
        if (rb->moveTarget_ || rb->rotationTarget_) {
            // Puts the body exactly on its target, even if the solver stopped it short.
            body.SetTransform(rb->moveTarget_ ? ToB2(*rb->moveTarget_) : body.GetPosition(),
                              rb->rotationTarget_ ? *rb->rotationTarget_ : body.GetAngle());
            // The velocity used for the move was only a means; the body goes on with the one it
            // had before.
            body.SetLinearVelocity(ToB2(rb->velocityBeforeMove_));
            body.SetAngularVelocity(rb->angularVelocityBeforeMove_);
            rb->moveTarget_.reset();
            rb->rotationTarget_.reset();
        }
        if (body.GetType() == b2_staticBody || !body.IsEnabled() || !body.IsAwake()) continue;
        const unsigned frozen = rb->constraints_ & RigidbodyConstraints2D::FreezePosition;
        if (frozen) {
            b2Vec2 p = body.GetPosition(), v = body.GetLinearVelocity();
            // The frozen coordinate returns to its value from before the step, so it also
            // overrides a move target on that axis.
            if (frozen & RigidbodyConstraints2D::FreezePositionX) p.x = rb->link_.syncedPosition.x, v.x = 0.0f;
            if (frozen & RigidbodyConstraints2D::FreezePositionY) p.y = rb->link_.syncedPosition.y, v.y = 0.0f;
            body.SetTransform(p, body.GetAngle());
            body.SetLinearVelocity(v);
        }
        Transform& transform = rb->transform();
        const glm::vec3 old = transform.position();
        transform.SetPosition({body.GetPosition().x, body.GetPosition().y, old.z});
        // Only the difference about world z is applied, so a tilt about other axes and the z
        // position survive.
        const float turn = WrapAngle(body.GetAngle() - AngleOf(transform));
        if (turn != 0.0f) transform.SetRotation(glm::angleAxis(turn, glm::vec3(0, 0, 1)) * transform.rotation());
        // Read back from the transform rather than the body, since rounding on the way may alter
        // the values. The exact comparison in FollowTransform would otherwise take that for a move
        // by the game.
        rb->link_.syncedPosition = glm::vec2(transform.position());
        rb->link_.syncedAngle = AngleOf(transform);
    }
}

void PhysicsWorld::FixedStep(float dt) {
    if (bodies_.empty() && colliders_.empty()) return;
    SyncTransforms();
    StartMoves(dt);
    World().Step(dt, kVelocityIterations, kPositionIterations);
    WriteBack();
    // Comes after WriteBack so that handlers see the new positions.
    DeliverContacts();
}

// ---- Contact delivery -------------------------------------------------------------------------

namespace {

enum class ContactEvent { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };

// Holds weak references, as the handler of an earlier event may destroy a collider named in a
// later one. Velocity and normals are kept from the lower id's side.
struct PendingEvent {
    ContactEvent kind;
    Ref<Collider2D> lower, higher;
    glm::vec2 relativeVelocity;
    std::vector<ContactPoint2D> contacts;
};

// Every object that hears about a collider's contacts: its own, and its body's if elsewhere.
std::vector<Ref<GameObject>> Listeners(Collider2D& collider) {
    std::vector<Ref<GameObject>> objects{Ref<GameObject>(&collider.gameObject())};
    // A rigidbody on the collider's own object adds nothing, or its components would hear each
    // event twice.
    if (Rigidbody2D* rb = collider.attachedRigidbody(); rb && &rb->gameObject() != &collider.gameObject())
        objects.push_back(Ref<GameObject>(&rb->gameObject()));
    return objects;
}

void Notify(const PendingEvent& e, bool lowerSide) {
    Ref<Collider2D> self = lowerSide ? e.lower : e.higher;
    Ref<Collider2D> other = lowerSide ? e.higher : e.lower;
    if (!self || !other) return;
    Collision2D collision;
    // Each side gets its own velocity relative to the other, with normals pointing towards itself,
    // so the higher side sees both reversed.
    collision.relativeVelocity = lowerSide ? e.relativeVelocity : -e.relativeVelocity;
    collision.contacts = e.contacts;
    if (!lowerSide)
        for (auto& c : collision.contacts) c.normal = -c.normal;
    for (const Ref<GameObject>& objectRef : Listeners(*self)) {
        GameObject* object = objectRef.Get();
        if (!object) continue;
        // A copy of the list, because handlers may add or remove components while it is being
        // walked.
        std::vector<Ref<Component>> components;
        for (const auto& c : object->components()) components.push_back(Ref<Component>(c.get()));
        for (const Ref<Component>& ref : components) {
            Component* component = ref.Get();
            // A handler may destroy either side: check before every call.
            if (!component || !component->awoken() || !self || !other) continue;
            collision.collider = other.Get();
            collision.ownCollider = self.Get();
            switch (e.kind) {
                case ContactEvent::TriggerEnter: component->OnTriggerEnter2D(*other); break;
                case ContactEvent::TriggerExit: component->OnTriggerExit2D(*other); break;
                case ContactEvent::CollisionEnter: component->OnCollisionEnter2D(collision); break;
                case ContactEvent::CollisionExit: component->OnCollisionExit2D(collision); break;
            }
        }
    }
}

}  // namespace

void PhysicsWorld::DeliverContacts() {
    // Events are collected before any handler runs: a handler that removes a collider or the last
    // body changes pairs_, which would break this loop.
    std::vector<PendingEvent> events;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& pair = it->second;
        const bool touching = pair.touching > 0;
        const bool entered = !pair.wasTouching && (touching || pair.touchedDuringStep);
        // A bounce within one step gives both enter and exit. A pair that touched before and
        // touches now gives neither, even if it parted in between, so rebuilding a resting
        // collider's fixtures raises no false events.
        const bool exited = pair.wasTouching ? !touching : (!touching && pair.touchedDuringStep);
        Ref<Collider2D> lower(ColliderById(static_cast<uint32_t>(it->first >> 32)));
        Ref<Collider2D> higher(ColliderById(static_cast<uint32_t>(it->first & 0xffffffffu)));
        if (lower && higher) {
            const ContactEvent enter = pair.sensor ? ContactEvent::TriggerEnter : ContactEvent::CollisionEnter;
            const ContactEvent exit = pair.sensor ? ContactEvent::TriggerExit : ContactEvent::CollisionExit;
            if (entered) events.push_back({enter, lower, higher, pair.relativeVelocity, pair.contacts});
            if (exited) {
                // An exit has no contact points, so the bodies' velocities after the step are
                // compared instead.
                glm::vec2 relative(0.0f);
                if (lower->body_ && higher->body_)
                    relative = ToGlm(lower->body_->GetLinearVelocity()) - ToGlm(higher->body_->GetLinearVelocity());
                events.push_back({exit, lower, higher, relative, {}});
            }
        }
        pair.wasTouching = touching;
        pair.touchedDuringStep = false;
        // Only touching pairs stay in the table from one step to the next.
        it = touching ? std::next(it) : pairs_.erase(it);
    }
    for (const PendingEvent& e : events) {
        Notify(e, true);
        Notify(e, false);
    }
}

// ---- Queries ----------------------------------------------------------------------------------

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(glm::vec2 point) {
    std::vector<Collider2D*> found;
    if (!IsFinite(point)) return found;
    // May create the world, which is why world_ is checked only afterwards.
    SyncTransforms();
    if (!world_) return found;
    struct Query : b2QueryCallback {
        PhysicsWorld* world;
        b2Vec2 point;
        std::vector<Collider2D*>* found;
        bool ReportFixture(b2Fixture* fixture) override {
            // The tree reports fixtures whose enlarged boxes overlap; this is the exact test.
            // Edges have no inside, so chains are not found.
            if (!fixture->TestPoint(point)) return true;
            Collider2D* c = world->ColliderById(ColliderIdOf(fixture));
            // A collider made of several fixtures is listed once.
            if (c && c->isActiveAndEnabled() && std::find(found->begin(), found->end(), c) == found->end())
                found->push_back(c);
            return true;
        }
    } query;
    query.world = this;
    query.point = ToB2(point);
    query.found = &found;
    b2AABB box;
    box.lowerBound = query.point - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = query.point + b2Vec2(1e-4f, 1e-4f);
    world_->QueryAABB(&query, box);
    // The tree's order depends on its history; answer in the order the colliders were made.
    std::sort(found.begin(), found.end(), [](Collider2D* a, Collider2D* b) { return a->physicsId_ < b->physicsId_; });
    return found;
}

Collider2D* PhysicsWorld::OverlapPoint(glm::vec2 point) {
    std::vector<Collider2D*> all = OverlapPointAll(point);
    // The first entry has the lowest id, so of overlapping colliders the one registered earliest
    // wins.
    return all.empty() ? nullptr : all.front();
}

RaycastHit2D PhysicsWorld::Raycast(glm::vec2 origin, glm::vec2 direction, float distance) {
    RaycastHit2D hit;
    const float length = glm::length(direction);
    // The negated comparison also turns away a NaN distance. A zero direction would cause a
    // division by zero below.
    if (!IsFinite(origin) || !IsFinite(direction) || length <= 0.0f || !(distance > 0.0f)) return hit;
    SyncTransforms();
    if (!world_) return hit;
    // Keeps the end point finite when the caller passes an infinite distance.
    const float reach = std::min(distance, 1e6f);
    const glm::vec2 end = origin + direction / length * reach;
    struct Cast : b2RayCastCallback {
        PhysicsWorld* world;
        RaycastHit2D* hit;
        float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
            Collider2D* c = world->ColliderById(ColliderIdOf(fixture));
            // Returning -1 tells Box2D to pass over this fixture and leave the ray's length as it
            // is.
            if (!c || !c->isActiveAndEnabled()) return -1.0f;
            *hit = {c, ToGlm(point), ToGlm(normal), 0.0f, fraction};
            // Box2D cuts the ray at this fraction, so a later report can only be nearer, and the
            // last one written to hit is the nearest. Triggers are reported too.
            return fraction;  // keep looking for nearer ones
        }
    } cast;
    cast.world = this;
    cast.hit = &hit;
    world_->RayCast(&cast, ToB2(origin), ToB2(end));
    // The fraction refers to the clamped reach: 0.25 of a reach of 10 is 2.5 units.
    hit.distance = hit.fraction * reach;
    return hit;
}

}  // namespace engine

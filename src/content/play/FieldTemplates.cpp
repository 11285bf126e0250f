/*
 * Builds the play field's objects in code: the ball, the cup that is the goal, seven kinds of
 * obstacle, and the walls, floor and corner ramps. RegisterPlayTemplates ties each builder to its
 * resource path, and a builder fills the empty root it is given with colliders, pictures, clips
 * and game components. Colliders and pictures are set up separately throughout, so a shape's size
 * often stands in two places that have to agree. The surfaces at the top decide how the ball
 * bounces off each part.
 */
#include "content/play/FieldTemplates.h"

#include "content/play/PlayArt.h"
#include "content/sounds/GameSounds.h"
#include "content/play/PlayTuning.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "playfield/ObstacleSpin.h"
#include "playfield/Object_Ending.h"
#include "playfield/OutlineMaterialColorize.h"
#include "playfield/ParticleBurst.h"
#include "playfield/PlayTemplates.h"
#include "playfield/PlayerController.h"

namespace quobble {
namespace {

using engine::GameObject;
using engine::Key;

// Draw order of the field, back to front.
enum Layer { Backdrop = -100, Walls = 0, Obstacles = 1, Ending = 5, Trail = 8, Ball = 10, Sparks = 20 };

// Box2D keeps the livelier of two surfaces: the walls return the ball with 0.6 of its speed (bank
// shots), floor and obstacles with the ball's own 0.4.
const engine::PhysicsMaterial2D kWallSurface{0.4f, 0.6f};
const engine::PhysicsMaterial2D kFloorSurface{0.6f, 0.2f};
const engine::PhysicsMaterial2D kObstacleSurface{0.4f, 0.3f};
// At 0.85 this is livelier than the ball, so it decides the bounce, and a bumper gives back more
// than a wall.
const engine::PhysicsMaterial2D kBumperSurface{0.2f, 0.85f};
// The ball's 0.4 is the least bounce it has against anything. Raised above 0.6 it would override
// the walls as well and change every bank shot.
const engine::PhysicsMaterial2D kBallSurface{0.3f, 0.4f};
// Its 0.1 lies below the ball's 0.4, so the ball still leaves the cup with 0.4 of its speed; the
// value matters only once it exceeds the ball's.
const engine::PhysicsMaterial2D kCupSurface{0.6f, 0.1f};

// Position and scale are local, so a scaled parent stretches the child too. Obstacles rely on
// this: level data scales the root, and collider and pictures follow together.
GameObject& MeshChild(GameObject& parent, const char* name, engine::MeshPtr mesh, engine::MaterialPtr material,
                      int order, glm::vec3 position = glm::vec3(0.0f), glm::vec3 scale = glm::vec3(1.0f)) {
    GameObject& obj = GameObject::Create(name, &parent.transform());
    obj.transform().SetLocalPosition(position);
    obj.transform().SetLocalScale(scale);
    obj.AddComponent<engine::MeshFilter>().SetSharedMesh(std::move(mesh));
    auto& renderer = obj.AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterial(std::move(material));
    renderer.sortingOrder = order;
    return obj;
}

engine::MeshPtr Quad() {
    static const engine::MeshPtr quad = engine::Mesh::Quad();
    return quad;
}

// A darker copy behind an obstacle's face, a little larger, so obstacles read against any picture.
engine::MaterialPtr Edge() {
    // One material serves all obstacles, so changing its colour later would change every edge.
    static const engine::MaterialPtr edge = [] {
        auto m = engine::Material::Create("ObstacleEdge");
        m->color = {0.1f, 0.1f, 0.18f, 0.55f};
        return m;
    }();
    return edge;
}

void BuildBox(GameObject& root, const engine::PhysicsMaterial2D& surface) {
    auto& box = root.AddComponent<engine::BoxCollider2D>();
    box.SetMaterial(surface);
    // Edge and face share a sorting order, so the depth of 0.01 is what keeps the edge behind. It
    // sticks out 4 percent on each side and is picture only: the ball bounces off the collider,
    // not off the dark rim.
    MeshChild(root, "Edge", Quad(), Edge(), Layer::Obstacles, {0, 0, 0.01f}, {1.08f, 1.08f, 1.0f});
    MeshChild(root, "Face", Quad(), PlayArt::ObstaclesMaterial(), Layer::Obstacles);
}

void BuildSpinCube(GameObject& root, float degreesPerSecond) {
    auto& body = root.AddComponent<engine::Rigidbody2D>();
    // A kinematic body moves as it is told and is not pushed by what hits it, so the ball bounces
    // off a spinner without slowing its turn.
    body.SetBodyType(engine::RigidbodyType2D::Kinematic);
    BuildBox(root, kObstacleSurface);
    root.AddComponent<ObstacleSpin>().degreesPerSecond = degreesPerSecond;
}

void BuildRing(GameObject& root) {
    // A round bumper: a lively surface under a ring face.
    auto& circle = root.AddComponent<engine::CircleCollider2D>();
    circle.SetRadius(0.5f);
    circle.SetMaterial(kBumperSurface);
    MeshChild(root, "Edge", PlayArt::Disc(), Edge(), Layer::Obstacles, {0, 0, 0.01f}, {1.08f, 1.08f, 1.0f});
    MeshChild(root, "Face", PlayArt::Ring(0.3f), PlayArt::ObstaclesMaterial(), Layer::Obstacles);
    // Each ring creates its own hub material, so the tint below stays with this ring. The hub is a
    // faint disc just in front of the ring, 0.6 of its size.
    auto& hub = MeshChild(root, "Hub", PlayArt::Disc(), engine::Material::Create("RingHub"), Layer::Obstacles,
                          {0, 0, -0.01f}, {0.6f, 0.6f, 1.0f});
    hub.GetComponent<engine::MeshRenderer>()->material()->color = {1.0f, 1.0f, 1.0f, 0.35f};
}

void BuildWedge(GameObject& root) {
    auto& polygon = root.AddComponent<engine::PolygonCollider2D>();
    // A right triangle with its square corner at the lower left and the slope facing up and right.
    // The ramps in BuildField use the same points.
    polygon.SetPoints({{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}});
    polygon.SetMaterial(kObstacleSurface);
    MeshChild(root, "Face", PlayArt::Wedge(), PlayArt::ObstaclesMaterial(), Layer::Obstacles);
}

// Pool index -> obstacle. Level data asks for 0 (cube), 2 (ring), 5 (spinning left) and
// 6 (spinning right); 1, 3 and 4 stand ready for the layout builder.
void BuildObstacle(int poolIndex, GameObject& root) {
    // An index outside 0 to 6 matches no case and leaves the root empty: no collider and nothing
    // to see. Spinners 5 and 6 differ only in the sign of their speed, and 4 turns like 5 but
    // twice as fast.
    switch (poolIndex) {
        case 0: BuildBox(root, kObstacleSurface); break;
        case 1: BuildWedge(root); break;
        case 2: BuildRing(root); break;
        case 3: BuildBox(root, kBumperSurface); break;  // a springy block
        case 4: BuildSpinCube(root, PlayTuning::SpinSpeed * 2.0f); break;
        case 5: BuildSpinCube(root, PlayTuning::SpinSpeed); break;
        case 6: BuildSpinCube(root, -PlayTuning::SpinSpeed); break;
    }
}

}  // namespace

// Builds the ball without PlayerController, which BuildPlayer adds, so a ball can also be made
// that does not respond to the player. It is visible outside this unit, unlike the builders around
// it.
void BuildBall(GameObject& root) {
    // The root is scaled to the ball's diameter, so the collider's local radius of 0.5 comes out
    // as BallRadius in the world. The picture child inherits the same scale.
    root.transform().SetLocalScale(glm::vec3(PlayTuning::BallRadius * 2.0f));
    // Made before the first set is built, the ball waits out of sight, held still, until its first
    // spawn puts it at the start and makes it dynamic; so does the ending until its first set.
    root.transform().SetPosition(PlayTuning::Parked);
    auto& body = root.AddComponent<engine::Rigidbody2D>();
    body.SetIsKinematic(true);
    body.SetMass(PlayTuning::BallMass);
    body.SetGravityScale(PlayTuning::BallGravityScale);
    // Continuous collision tests the path between two steps, so a fast ball does not pass through
    // a thin obstacle.
    body.SetContinuousCollision(true);
    body.SetAngularDrag(0.5f);
    // Without sleep the ball keeps being simulated while it lies still.
    body.SetSleepingAllowed(false);
    auto& circle = root.AddComponent<engine::CircleCollider2D>();
    circle.SetRadius(0.5f);
    circle.SetMaterial(kBallSurface);

    // The picture is a child so that the spawn clip's pop leaves the collider alone.
    GameObject& visual = GameObject::Create("Visual", &root.transform());
    auto& sprite = visual.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = PlayArt::Ball();
    sprite.sortingOrder = Layer::Ball;

    auto& trail = root.AddComponent<engine::TrailRenderer>();
    trail.time = 0.3f;
    // Starts at 0.8 of the ball's diameter, so it stays hidden behind the ball, and narrows to
    // nothing over its 0.3 s.
    trail.startWidth = PlayTuning::BallRadius * 1.6f;
    trail.endWidth = 0.0f;
    trail.startColor = {1.0f, 0.85f, 0.7f, 0.75f};
    trail.endColor = {1.0f, 0.6f, 0.5f, 0.0f};
    trail.sortingOrder = Layer::Trail;

    auto& boing = root.AddComponent<engine::AudioSource>();
    boing.playOnAwake = false;
    boing.clip = GameSounds::Get("boing");

    auto spawn = std::make_shared<engine::AnimationClip>("Spawn");
    // Grows from nothing to 1.2 and settles at 1, which is the child's normal scale. The path has
    // to match the name of the child made above.
    spawn->AnimateScale("Visual", {{0.0f, glm::vec3(0.0f)}, {0.18f, glm::vec3(1.2f)}, {0.3f, glm::vec3(1.0f)}},
                        engine::Interpolation::Smooth);
    auto& animation = root.AddComponent<engine::Animation>();
    animation.playAutomatically = false;
    animation.AddClip(spawn);
}

namespace {

void BuildPlayer(GameObject& root) {
    BuildBall(root);
    root.AddComponent<PlayerController>();
}

// The goal: a cup open to the top, a "LevelTrigger" sensor in its lower half, a star on its rim
// that pops on a hit and spins, and a spark burst. The clips move the pictures only, so the cup's
// colliders stay as the solver sees them.
void BuildEnding(GameObject& root) {
    // Set 4 units beside the parked ball, so the two do not wait on the same spot.
    root.transform().SetPosition(PlayTuning::Parked + glm::vec3(4.0f, 0.0f, 0.0f));
    GameObject& cup = GameObject::Create("Cup", &root.transform());
    const engine::MaterialPtr cupMaterial = engine::Material::Create("Cup");
    cupMaterial->color = {0.98f, 0.82f, 0.25f, 1.0f};
    GameObject& glow = GameObject::Create("Glow", &cup.transform());
    glow.transform().SetLocalPosition({0.0f, -0.05f, 0.02f});
    glow.transform().SetLocalScale({3.4f, 2.6f, 1.0f});
    auto& glowSprite = glow.AddComponent<engine::SpriteRenderer>();
    glowSprite.sprite = PlayArt::Glow();
    // The glow is drawn with the shared outline material, the same one given to the colour
    // component below, so a colour set on that material shows in the glow.
    glowSprite.SetSharedMaterial(PlayArt::OutlineMaterial());
    glowSprite.sortingOrder = Layer::Ending - 1;
    // These three pictures repeat the three wall colliders further down number for number; change
    // both together or the ball will bounce off something other than what is seen.
    MeshChild(cup, "Left", Quad(), cupMaterial, Layer::Ending, {-0.95f, 0.0f, 0}, {0.3f, 1.4f, 1});
    MeshChild(cup, "Right", Quad(), cupMaterial, Layer::Ending, {0.95f, 0.0f, 0}, {0.3f, 1.4f, 1});
    MeshChild(cup, "Bottom", Quad(), cupMaterial, Layer::Ending, {0.0f, -0.6f, 0}, {2.2f, 0.3f, 1});
    auto& colorize = cup.AddComponent<OutlineMaterialColorize>();
    colorize.outline = PlayArt::OutlineMaterial();
    colorize.colors = {{1.0f, 0.85f, 0.3f, 0.8f}, {1.0f, 0.45f, 0.55f, 0.8f}, {0.45f, 0.8f, 1.0f, 0.8f}};

    GameObject& walls = GameObject::Create("Walls", &root.transform());
    const auto wall = [&walls](glm::vec2 centre, glm::vec2 size) {
        auto& box = walls.AddComponent<engine::BoxCollider2D>();
        box.SetOffset(centre);
        box.SetSize(size);
        box.SetMaterial(kCupSurface);
    };
    // The side walls' inner faces lie at 0.8 either side of the middle and the bottom's upper face
    // at -0.45, which leaves an opening 1.6 wide. The ball's diameter has to stay below that.
    wall({-0.95f, 0.0f}, {0.3f, 1.4f});
    wall({0.95f, 0.0f}, {0.3f, 1.4f});
    wall({0.0f, -0.6f}, {2.2f, 0.3f});

    GameObject& trigger = GameObject::Create("Trigger", &root.transform());
    trigger.tag = "LevelTrigger";
    auto& sensor = trigger.AddComponent<engine::BoxCollider2D>();
    sensor.SetIsTrigger(true);
    // Covers x from -0.75 to 0.75 and y from -0.45 to 0.15, so it starts right on the cup's floor
    // and ends well below the rim at 0.7. A ball that merely touches the rim does not reach it.
    sensor.SetOffset({0.0f, -0.15f});
    sensor.SetSize({1.5f, 0.6f});

    GameObject& side = GameObject::Create("Side", &root.transform());
    side.transform().SetLocalPosition({0.0f, 1.05f, -0.02f});
    side.transform().SetLocalScale(glm::vec3(0.8f));
    auto& star = side.AddComponent<engine::SpriteRenderer>();
    star.sprite = PlayArt::Spark();
    star.color = {1.0f, 0.95f, 0.6f, 1.0f};
    star.sortingOrder = Layer::Ending + 1;
    auto hit = std::make_shared<engine::AnimationClip>("EndingHit");
    // Begins and ends at 0.8, the scale set on the star above. EndIn ends and EndOut begins at
    // that value too, so a new star size has to be entered in all of these places.
    hit->AnimateScale("", {{0.0f, glm::vec3(0.8f)}, {0.15f, glm::vec3(1.6f)}, {0.8f, glm::vec3(0.8f)}},
                      engine::Interpolation::Smooth);
    auto spin = std::make_shared<engine::AnimationClip>("EndingSpin", engine::WrapMode::Loop);
    // Ends a full turn from where it starts, so the loop has no visible seam. Spin writes the
    // rotation and hit the scale, so the star can do both without one undoing the other.
    spin->AnimateRotation("", {{0.0f, glm::vec3(0.0f)}, {2.0f, glm::vec3(0, 0, -360.0f)}});
    auto& sideAnim = side.AddComponent<engine::Animation>();
    sideAnim.AddClip(spin);
    sideAnim.AddClip(hit);

    GameObject& particles = GameObject::Create("Particles", &root.transform());
    auto& burst = particles.AddComponent<ParticleBurst>();
    burst.sprite = PlayArt::Spark();
    burst.size = 0.5f;
    burst.speed = 7.5f;
    burst.colors = {{1.0f, 0.9f, 0.3f, 1.0f}, {1.0f, 0.5f, 0.6f, 1.0f}, {0.5f, 0.85f, 1.0f, 1.0f}, {1, 1, 1, 1}};

    auto in = std::make_shared<engine::AnimationClip>("EndIn");
    in->AnimateScale("Cup", {{0.0f, glm::vec3(0.0f)}, {0.3f, glm::vec3(1.12f)}, {0.45f, glm::vec3(1.0f)}},
                     engine::Interpolation::Smooth);
    in->AnimateScale("Side", {{0.0f, glm::vec3(0.0f)}, {0.45f, glm::vec3(0.8f)}}, engine::Interpolation::Smooth);
    auto out = std::make_shared<engine::AnimationClip>("EndOut");
    // Leaves cup and star at scale zero, out of sight, and EndIn starts from that same zero, so
    // the two clips join up when the goal goes and comes back.
    out->AnimateScale("Cup", {{0.0f, glm::vec3(1.0f)}, {0.1f, glm::vec3(1.1f)}, {0.4f, glm::vec3(0.0f)}},
                      engine::Interpolation::Smooth);
    out->AnimateScale("Side", {{0.0f, glm::vec3(0.8f)}, {0.4f, glm::vec3(0.0f)}}, engine::Interpolation::Smooth);
    auto& anim = root.AddComponent<engine::Animation>();
    anim.playAutomatically = false;
    anim.AddClip(in);
    anim.AddClip(out);

    auto& ending = root.AddComponent<Object_Ending>();
    ending.Particles = &particles;
    ending.sideAnim = &sideAnim;
}

// Walls and floor, thick and tall (see PlayTuning), with the backdrop picture behind the field.
void BuildField(GameObject& root) {
    using namespace PlayTuning;
    // CameraSize is half the view's height, and the picture is fitted to an upright 9 to 16
    // screen: a size of 16 would give a half width of 9.
    const float halfView = CameraSize * 9.0f / 16.0f;
    MeshChild(root, "Background", Quad(), PlayArt::BackgroundMaterial(), Layer::Backdrop, {0, CameraY, 10.0f},
              {halfView * 2.0f, CameraSize * 2.0f, 1});
    // The object itself keeps scale 1; the size goes to the collider and to the picture's scale
    // separately. Scaling the object as well would apply it twice.
    const auto block = [&root](const char* name, glm::vec2 centre, glm::vec2 size, const engine::PhysicsMaterial2D& surface) {
        GameObject& obj = GameObject::Create(name, &root.transform());
        obj.transform().SetLocalPosition(glm::vec3(centre, 0.0f));
        auto& box = obj.AddComponent<engine::BoxCollider2D>();
        box.SetSize(size);
        box.SetMaterial(surface);
        MeshChild(obj, "Face", Quad(), PlayArt::WallsMaterial(), Layer::Walls, glm::vec3(0.0f), glm::vec3(size, 1.0f));
    };
    // The walls reach down to the floor's underside, so the corners have no gap. With a top of 20,
    // a floor at -8 and a thickness of 2, the height is 30 and the centre lies at 5.
    const float wallHeight = WallTop - (FloorY - WallThickness);
    const float wallCentreY = (WallTop + FloorY - WallThickness) * 0.5f;
    // The centre is half a thickness outside WallX, so the inner face lies exactly on it. The
    // floor is lowered likewise to have its top at FloorY, and is wide enough to run under both
    // walls.
    block("LeftWall", {-WallX - WallThickness * 0.5f, wallCentreY}, {WallThickness, wallHeight}, kWallSurface);
    block("RightWall", {WallX + WallThickness * 0.5f, wallCentreY}, {WallThickness, wallHeight}, kWallSurface);
    block("Floor", {0.0f, FloorY - WallThickness * 0.5f}, {2.0f * (WallX + WallThickness), WallThickness}, kFloorSurface);
    // A ramp fills each corner of the floor under the skill and reset buttons, so a ball never comes
    // to rest under a button, where a press meant for it would press the button instead.
    const auto ramp = [&root](const char* name, glm::vec2 centre, float degrees) {
        GameObject& obj = GameObject::Create(name, &root.transform());
        obj.transform().SetLocalPosition(glm::vec3(centre, 0.0f));
        obj.transform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
        // The wedge's legs run along its x and y; turned a quarter, the long leg stands on the floor.
        obj.transform().SetLocalScale(degrees == 0.0f ? glm::vec3(CornerRampLength, CornerRampHeight, 1.0f)
                                                      : glm::vec3(CornerRampHeight, CornerRampLength, 1.0f));
        auto& polygon = obj.AddComponent<engine::PolygonCollider2D>();
        polygon.SetPoints({{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}});
        polygon.SetMaterial(kWallSurface);
        MeshChild(obj, "Face", PlayArt::Wedge(), PlayArt::WallsMaterial(), Layer::Walls);
    };
    // Half a length in from the wall and half a height above the floor, so the wedge's square
    // corner fits exactly into the corner of the field and the slope falls towards the middle.
    const float rampX = WallX - CornerRampLength * 0.5f;
    const float rampY = FloorY + CornerRampHeight * 0.5f;
    ramp("LeftRamp", {-rampX, rampY}, 0.0f);
    // A quarter turn moves the square corner from lower left to lower right. It also stands the
    // local x axis upright, which is why the ramp's height then goes into the x scale.
    ramp("RightRamp", {rampX, rampY}, 90.0f);
}

}  // namespace

void RegisterPlayTemplates() {
    engine::Resources::Register(PlayTemplates::Player, BuildPlayer);
    engine::Resources::Register(PlayTemplates::Ending, BuildEnding);
    engine::Resources::Register(PlayTemplates::Field, BuildField);
    // Each registered builder keeps its own copy of k; a reference would outlive the loop
    // variable.
    for (int k = 0; k < PlayTemplates::ObstacleCount; ++k)
        engine::Resources::Register(PlayTemplates::Obstacle(k), [k](GameObject& root) { BuildObstacle(k, root); });
}

}  // namespace quobble

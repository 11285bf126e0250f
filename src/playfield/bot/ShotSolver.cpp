#include "playfield/bot/ShotSolver.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <glm/gtc/constants.hpp>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSnapshot.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "playfield/LevelManager.h"
#include "modes/GameModeBase.h"
#include "playfield/Controls.h"
#include "playfield/ObstacleSpin.h"
#include "playfield/PlayTemplates.h"
#include "playfield/PlayerController.h"

namespace quobble {
namespace {

constexpr float Step = engine::Time::fixedDeltaTime;
constexpr int MaxFlightSteps = 600;     // 12 s in the air and rolling
constexpr int RestSteps = 25;           // at rest this long after the launch: a miss
constexpr float RestSpeed = 0.08f;
constexpr int MaxSettleSteps = 250;
// Contacts and the solver's corrections can give a ball a little more height than its energy
// alone: a ball is out of reach only when it falls this much short.
constexpr float ReachMargin = 0.25f;

engine::GameObject* Spawn(const std::string& path, glm::vec3 position, glm::vec3 rotation) {
    const engine::Template* source = engine::Resources::Load(path);
    if (!source) {
        engine::LogError("ShotSolver: no template \"" + path + "\"");
        return nullptr;
    }
    engine::GameObject& obj = engine::Instantiate(*source);
    obj.transform().SetPosition(position);
    obj.transform().SetEulerAngles(rotation);
    return &obj;
}

// The templates' components subscribe to the game's channels; with every object gone, so is every
// listener, and many sets built one after the other must not pile them up.
void ForgetListeners() {
    LevelManager::OnLevelStartLoad.RemoveAll();
    LevelManager::OnLevelFinishedLoading.RemoveAll();
    Controls::OnLaunch.RemoveAll();
    Controls::OnReset.RemoveAll();
    GameModeBase::OnPlayerReset.RemoveAll();
    GameModeBase::OnPlayerHitEnd.RemoveAll();
    GameModeBase::OnNextRound.RemoveAll();
    GameModeBase::OnLevelCompleted.RemoveAll();
    GameModeBase::OnGamePause.RemoveAll();
}

// What a flight needs to know of a set's physics: which body is the ball, which colliders score,
// and how high the ball must still be able to climb to reach one.
struct Field {
    int ball = -1;
    uint32_t ballCollider = 0;
    std::vector<uint32_t> goals;
    float goalFloor = -std::numeric_limits<float>::infinity();  // the ball's centre must rise above it to score
    float spinFloor = std::numeric_limits<float>::infinity();   // lowest point a turning obstacle sweeps
    bool valid() const { return ball >= 0 && ballCollider != 0 && !goals.empty(); }
};

// The set's physics at one launch moment.
struct Launchpad {
    int step = 0;
    engine::PhysicsSnapshot snapshot;
};

struct Built {
    ShotSolver::Rest rest;
    Field field;
    std::vector<Launchpad> pads;  // in the order of the moments asked for
};

// The set as the player sees it when it stands complete: obstacles at full scale, the ending at its
// entry, the ball just spawned at its start and the spinners starting to turn. It is built from the
// play templates in the engine and stepped in the engine's physics alone (nothing else moves a
// collider of these templates), and its launch moments are copied out as snapshots that flights
// replay on their own.
class Sandbox {
public:
    explicit Sandbox(const LevelSet& set) {
        engine::Engine::Instance().Reset();
        ForgetListeners();
        Spawn(PlayTemplates::Field, glm::vec3(0.0f), glm::vec3(0.0f));
        for (const LevelSetObject& entry : set.LevelSetObjects) {
            const int k = LevelManager::MappedObjectType(entry.ObjectType);
            if (k < 0) continue;
            if (engine::GameObject* obstacle = Spawn(PlayTemplates::Obstacle(k), entry.Position, entry.Rotation)) {
                obstacle->transform().SetLocalScale(entry.Scale);
                if (auto* spin = obstacle->GetComponent<ObstacleSpin>()) spin->StartSpinning();
            }
        }
        if (const LevelSetObject* end = set.GetFirstObject(LevelSetObjectType::End))
            ending_ = Spawn(PlayTemplates::Ending, end->Position, end->Rotation);
        const LevelSetObject* start = set.GetFirstObject(LevelSetObjectType::Ball);
        engine::GameObject* ball = start ? Spawn(PlayTemplates::Player, start->Position, glm::vec3(0.0f)) : nullptr;
        if (!ball || !ending_) return;
        // The ball's own rules would play the goal for real.
        if (auto* player = ball->GetComponent<PlayerController>()) engine::Destroy(*player);
        body_ = ball->GetComponent<engine::Rigidbody2D>();
        ballCollider_ = ball->GetComponent<engine::CircleCollider2D>();
        if (body_) body_->SetIsKinematic(false);  // as the ball's spawn makes it
        engine::Engine::Instance().Step(0.0f);  // first frames and the destruction, no physics
    }
    ~Sandbox() {
        engine::Engine::Instance().Reset();
        ForgetListeners();
    }

    bool valid() const { return body_ && ballCollider_ && ending_; }
    void Advance() { engine::PhysicsWorld::Instance().FixedStep(Step); }
    engine::Rigidbody2D& body() { return *body_; }

    Field FieldOf(const engine::PhysicsSnapshot& snapshot) const {
        Field field;
        field.ball = snapshot.BodyOf(*ballCollider_);
        field.ballCollider = engine::PhysicsSnapshot::IdOf(*ballCollider_);
        const auto [ballLow, ballHigh] = snapshot.Bounds(field.ballCollider);
        const float radius = 0.5f * (ballHigh.x - ballLow.x);
        for (const engine::Collider2D* c : ending_->GetComponentsInChildren<engine::Collider2D>())
            if (c->isTrigger() && c->gameObject().CompareTag("LevelTrigger"))
                if (const uint32_t id = engine::PhysicsSnapshot::IdOf(*c)) {
                    field.goals.push_back(id);
                    const float floor = snapshot.Bounds(id).first.y - radius - ReachMargin;
                    field.goalFloor = field.goals.size() == 1 ? floor : std::min(field.goalFloor, floor);
                }
        for (int b = 0; b < snapshot.bodyCount(); ++b)
            if (const auto& info = snapshot.body(b); info.turning)
                field.spinFloor = std::min(field.spinFloor, info.position.y - info.reach - radius - ReachMargin);
        return field;
    }

private:
    engine::Ref<engine::Rigidbody2D> body_;
    engine::Ref<engine::CircleCollider2D> ballCollider_;
    engine::Ref<engine::GameObject> ending_;
};

// Builds the set and steps it from the ball's spawn to its launch moment: `launchStep`, or the
// step at which the ball has come to rest when it is negative; then captures that moment and the
// ones `offsets` steps after it.
Built Build(const LevelSet& set, int launchStep, const std::vector<int>& offsets = {0}) {
    Built built;
    Sandbox box(set);
    if (!box.valid()) return built;
    int advanced = 0;
    if (launchStep < 0) {
        int resting = 0;
        while (advanced < MaxSettleSteps) {
            box.Advance();
            ++advanced;
            resting = glm::length(box.body().velocity()) < RestSpeed ? resting + 1 : 0;
            built.rest = {advanced, box.body().position(), box.body().mass(),
                          -engine::PhysicsWorld::Instance().gravity().y * box.body().gravityScale()};
            if (advanced >= ShotSolver::EarliestLaunchStep && resting >= 10) break;
        }
        launchStep = built.rest.step;
    }
    std::vector<int> moments;
    for (int offset : offsets) moments.push_back(launchStep + std::max(offset, 0));
    std::vector<int> order = moments;
    std::sort(order.begin(), order.end());
    std::map<int, engine::PhysicsSnapshot> taken;
    for (int moment : order) {
        while (advanced < moment) {
            box.Advance();
            ++advanced;
        }
        taken.emplace(moment, engine::PhysicsWorld::Instance().Snapshot());
    }
    for (int moment : moments) built.pads.push_back({moment, taken.at(moment)});
    built.field = box.FieldOf(built.pads.front().snapshot);
    return built;
}

// Flies one launch from a captured moment: true when the ball reaches a goal. `path`, when given,
// receives the ball's centre at every step.
bool Fly(const Field& field, const engine::PhysicsSnapshot& pad, glm::vec2 force,
         std::vector<glm::vec2>* path = nullptr) {
    if (!field.valid()) return false;
    const engine::PhysicsSnapshot::BodyInfo& ball = pad.body(field.ball);
    const float gravity = -pad.gravity().y * ball.gravityScale;
    const float spin = ball.mass > 0.0f ? ball.inertia / ball.mass : 0.0f;
    engine::PhysicsRun run(pad);
    run.AddForce(field.ball, force);
    int resting = 0;
    for (int i = 0; i < MaxFlightSteps; ++i) {
        run.Step();
        if (path) path->push_back(run.position(field.ball));
        for (uint32_t goal : field.goals)
            if (run.Began(field.ballCollider, goal)) return true;
        const glm::vec2 v = run.velocity(field.ball);
        resting = glm::length(v) < RestSpeed ? resting + 1 : 0;
        if (resting >= RestSteps) return false;
        // Nothing on the field adds energy but the turning obstacles: a ball that cannot climb to a
        // goal any more, nor to a spinner that could throw it there, has missed.
        if (gravity > 0.0f) {
            const float w = run.angularVelocity(field.ball);
            const float top = run.position(field.ball).y + (glm::dot(v, v) + spin * w * w) / (2.0f * gravity);
            if (top < field.goalFloor && top < field.spinFloor) return false;
        }
    }
    return false;
}

// Runs task(0) ... task(count - 1) on up to `threads` threads (0: one per core, at most 8).
void InParallel(size_t count, int threads, const std::function<void(size_t)>& task) {
    if (threads <= 0) threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    threads = static_cast<int>(std::clamp<size_t>(static_cast<size_t>(threads), 1, std::max<size_t>(count, 1)));
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < count; i = next++) task(i);
    };
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t) workers.emplace_back(work);
    work();
    for (std::thread& w : workers) w.join();
}

// Launches a little off `force` (half a degree either way, one percent weaker and stronger): a
// sturdy launch still scores from most of them.
std::array<glm::vec2, 4> Neighbours(glm::vec2 force) {
    std::array<glm::vec2, 4> out;
    int i = 0;
    for (const auto& [degrees, scale] : {std::pair{0.5f, 1.0f}, {-0.5f, 1.0f}, {0.0f, 1.01f}, {0.0f, 0.99f}}) {
        const float a = glm::radians(degrees);
        out[static_cast<size_t>(i++)] = glm::vec2(force.x * std::cos(a) - force.y * std::sin(a),
                                                  force.x * std::sin(a) + force.y * std::cos(a)) * scale;
    }
    return out;
}

// A set's solutions are kept for its data: the same entries always give the same plan.
std::string KeyOf(const LevelSet& set, int wanted, bool sturdy) {
    std::string key = std::to_string(wanted) + (sturdy ? "s" : "f");
    for (const LevelSetObject& entry : set.LevelSetObjects) {
        const int type = static_cast<int>(entry.ObjectType);
        const float numbers[9] = {entry.Position.x, entry.Position.y, entry.Position.z, entry.Rotation.x, entry.Rotation.y,
                                  entry.Rotation.z, entry.Scale.x,    entry.Scale.y,    entry.Scale.z};
        key.append(reinterpret_cast<const char*>(&type), sizeof type);
        key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
    }
    return key;
}

struct Candidate {
    glm::vec2 force;
    float miss;  // a guess of how far the launch passes from the ending, to fly the likely ones first
};

// How close a launch's arc comes to the ending's trigger while moving into its mouth, ignoring
// obstacles and folding the arc back off the side walls: a cheap guess to fly the likely launches
// first.
float ArcMiss(glm::vec2 from, glm::vec2 force, glm::vec2 target, glm::vec2 mouth, float mass, float gravity) {
    constexpr float Inner = 5.0f - 0.35f;  // the ball's centre between the walls
    const glm::vec2 v0 = force * Step / mass;
    float best = 1e9f;
    for (int i = 1; i <= 200; ++i) {
        const float t = i * 0.02f;
        glm::vec2 p = from + v0 * t + glm::vec2(0.0f, -0.5f * gravity * t * t);
        glm::vec2 v = v0 + glm::vec2(0.0f, -gravity * t);
        // Mirror x into the field, as a bounce off a wall would.
        float x = std::fmod(p.x + Inner, 4.0f * Inner);
        if (x < 0.0f) x += 4.0f * Inner;
        if (x > 2.0f * Inner) {
            x = 4.0f * Inner - x;
            v.x = -v.x;
        }
        p.x = x - Inner;
        const float d = glm::distance(p, target) + (glm::dot(v, mouth) < 0.0f ? 0.0f : 2.0f);
        best = std::min(best, d);
        if (p.y < -8.0f) break;
    }
    return best;
}

// Up to `wanted` scoring launches from a built set, the likeliest flown first (see Solve). Flies
// only: safe on any thread.
ShotSolver::Plan Search(const LevelSet& set, const Built& built, int wanted, bool sturdy) {
    using Rest = ShotSolver::Rest;
    ShotSolver::Plan plan;
    const LevelSetObject* end = set.GetFirstObject(LevelSetObjectType::End);
    const Rest& rest = built.rest;
    const engine::PhysicsSnapshot& pad = built.pads.front().snapshot;
    plan.launchStep = rest.step;
    for (const LevelSetObject& entry : set.LevelSetObjects)
        if (entry.ObjectType == LevelSetObjectType::SpinCubeLeft || entry.ObjectType == LevelSetObjectType::SpinCubeRight)
            plan.spinners = true;
    const glm::quat turn = engine::Transform::EulerToQuat(end->Rotation);
    const glm::vec2 target = glm::vec2(end->Position) + glm::vec2(turn * glm::vec3(0.0f, -0.15f, 0.0f));
    const glm::vec2 mouth = glm::vec2(turn * glm::vec3(0.0f, 1.0f, 0.0f));
    std::vector<Candidate> candidates;
    for (int degrees = -180; degrees < 180; degrees += 2)
        for (float magnitude = Controls::MinForce + 150.0f; magnitude <= Controls::MaxForce; magnitude += 325.0f) {
            const float a = glm::radians(static_cast<float>(degrees));
            const glm::vec2 force = glm::vec2(std::cos(a), std::sin(a)) * magnitude;
            candidates.push_back({force, ArcMiss(rest.position, force, target, mouth, rest.mass, rest.gravity)});
        }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.miss < b.miss; });

    std::vector<glm::vec2> shaky;
    for (const Candidate& c : candidates) {
        if (static_cast<int>(plan.forces.size()) >= wanted || static_cast<int>(shaky.size()) >= 3 * wanted) break;
        ++plan.trials;
        if (!Fly(built.field, pad, c.force)) continue;
        if (!sturdy) {
            plan.forces.push_back(c.force);
            continue;
        }
        int neighbours = 0;
        for (const glm::vec2& f : Neighbours(c.force)) {
            ++plan.trials;
            if (glm::length(f) <= Controls::MaxForce && Fly(built.field, pad, f)) ++neighbours;
        }
        (neighbours >= 3 ? plan.forces : shaky).push_back(c.force);
    }
    for (const glm::vec2& f : shaky)
        if (static_cast<int>(plan.forces.size()) < wanted) plan.forces.push_back(f);
    return plan;
}

}  // namespace

ShotSolver::Rest ShotSolver::Settle(const LevelSet& set) { return Build(set, -1).rest; }

bool ShotSolver::Scores(const LevelSet& set, glm::vec2 force, int launchStep) {
    const Built built = Build(set, std::max(launchStep, 0));
    return !built.pads.empty() && Fly(built.field, built.pads.front().snapshot, force);
}

float ShotSolver::Drift(const LevelSet& set, int steps) {
    Sandbox box(set);
    if (!box.valid()) return 0.0f;
    const glm::vec2 start(set.GetFirstObject(LevelSetObjectType::Ball)->Position);
    float farthest = 0.0f;
    for (int step = 0; step < steps; ++step) {
        box.Advance();
        farthest = std::max(farthest, glm::distance(start, box.body().position()));
    }
    return farthest;
}

std::vector<glm::vec2> ShotSolver::Path(const LevelSet& set, glm::vec2 force, int launchStep) {
    const Built built = Build(set, std::max(launchStep, 0));
    std::vector<glm::vec2> path;
    if (built.pads.empty()) return path;
    path.push_back(built.pads.front().snapshot.body(built.field.ball).position);
    Fly(built.field, built.pads.front().snapshot, force, &path);
    return path;
}

ShotSolver::Plan ShotSolver::Solve(const LevelSet& set, int wanted, bool sturdy) {
    return Solve(std::vector<LevelSet>{set}, wanted, sturdy, 1).front();
}

std::vector<ShotSolver::Plan> ShotSolver::Solve(const std::vector<LevelSet>& sets, int wanted, bool sturdy, int threads) {
    static std::mutex cacheLock;
    static std::map<std::string, Plan> cache;
    // The sets are built in the engine, here; each set's search flies on a thread of its own.
    std::vector<Plan> plans(sets.size());
    std::vector<std::string> keys(sets.size());
    std::vector<std::optional<Built>> built(sets.size());
    for (size_t s = 0; s < sets.size(); ++s) {
        if (!sets[s].GetFirstObject(LevelSetObjectType::End) || !sets[s].GetFirstObject(LevelSetObjectType::Ball)) {
            engine::LogError("ShotSolver: a level set needs a Ball and an End entry");
            continue;
        }
        keys[s] = KeyOf(sets[s], wanted, sturdy);
        {
            std::lock_guard<std::mutex> lock(cacheLock);
            if (auto it = cache.find(keys[s]); it != cache.end()) {
                plans[s] = it->second;
                continue;
            }
        }
        built[s] = Build(sets[s], -1);
        if (built[s]->pads.empty()) built[s].reset();
    }
    std::vector<size_t> searched;
    for (size_t s = 0; s < sets.size(); ++s)
        if (built[s]) searched.push_back(s);
    InParallel(searched.size(), threads, [&](size_t i) {
        const size_t s = searched[i];
        plans[s] = Search(sets[s], *built[s], wanted, sturdy);
    });
    std::lock_guard<std::mutex> lock(cacheLock);
    for (size_t s = 0; s < sets.size(); ++s)
        if (built[s]) cache.emplace(keys[s], plans[s]);
    return plans;
}

Difficulty ShotSolver::Measure(const LevelSet& set, LaunchGrid grid) { return Measure({set}, grid, 1).front(); }

std::vector<Difficulty> ShotSolver::Measure(const std::vector<LevelSet>& sets, LaunchGrid grid, int threads) {
    grid.directions = std::max(grid.directions, 1);
    grid.strengths = std::max(grid.strengths, 1);
    grid.moments = std::clamp(grid.moments, 1, SpinPeriodSteps);
    static std::mutex cacheLock;
    static std::map<std::string, Difficulty> cache;
    const std::string gridKey = "d" + std::to_string(grid.directions) + "x" + std::to_string(grid.strengths) + "x" +
                                std::to_string(grid.moments);

    // The sets are built in the engine, here; only the flights leave this thread.
    std::vector<Difficulty> answers(sets.size());
    std::vector<std::string> keys(sets.size());
    std::vector<std::optional<Built>> built(sets.size());
    for (size_t s = 0; s < sets.size(); ++s) {
        keys[s] = KeyOf(sets[s], 0, false) + gridKey;
        {
            std::lock_guard<std::mutex> lock(cacheLock);
            if (auto it = cache.find(keys[s]); it != cache.end()) {
                answers[s] = it->second;
                continue;
            }
        }
        bool spinners = false;
        for (const LevelSetObject& entry : sets[s].LevelSetObjects)
            spinners = spinners || entry.ObjectType == LevelSetObjectType::SpinCubeLeft ||
                       entry.ObjectType == LevelSetObjectType::SpinCubeRight;
        std::vector<int> offsets{0};
        for (int k = 1; spinners && k < grid.moments; ++k) offsets.push_back(k * SpinPeriodSteps / grid.moments);
        built[s] = Build(sets[s], -1, offsets);
    }

    // One job: one launch moment of one set, one direction, every strength.
    struct Job {
        size_t set;
        size_t pad;
        int direction;
        int scoring = 0;
    };
    std::vector<Job> jobs;
    for (size_t s = 0; s < sets.size(); ++s)
        if (built[s])
            for (size_t p = 0; p < built[s]->pads.size(); ++p)
                for (int d = 0; d < grid.directions; ++d) jobs.push_back({s, p, d});
    InParallel(jobs.size(), threads, [&](size_t j) {
        Job& job = jobs[j];
        const Built& b = *built[job.set];
        const float angle =
            (static_cast<float>(job.direction) + 0.5f) * glm::two_pi<float>() / static_cast<float>(grid.directions);
        const glm::vec2 unit(std::cos(angle), std::sin(angle));
        for (int k = 0; k < grid.strengths; ++k) {
            const float magnitude = Controls::MinForce + (static_cast<float>(k) + 0.5f) *
                                                             (Controls::MaxForce - Controls::MinForce) /
                                                             static_cast<float>(grid.strengths);
            if (Fly(b.field, b.pads[job.pad].snapshot, unit * magnitude)) ++job.scoring;
        }
    });

    for (const Job& job : jobs) answers[job.set].scoring += job.scoring;
    for (size_t s = 0; s < sets.size(); ++s) {
        if (!built[s]) continue;
        answers[s].launches = static_cast<int>(built[s]->pads.size()) * grid.directions * grid.strengths;
        std::lock_guard<std::mutex> lock(cacheLock);
        cache.emplace(keys[s], answers[s]);
    }
    return answers;
}

}  // namespace quobble

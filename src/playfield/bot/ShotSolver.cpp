#include "playfield/bot/ShotSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider2D.h"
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

// Tells the solver that the ball reached the ending, as the ball's own trigger handling would.
class GoalProbe : public engine::Component {
public:
    void OnTriggerEnter2D(engine::Collider2D& other) override {
        if (other.gameObject().CompareTag("LevelTrigger")) scored = true;
    }
    bool scored = false;
};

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
// listener, and thousands of flights must not pile them up.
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

// The set as the player sees it when it stands complete: obstacles at full scale, the ending at its
// entry, the ball just spawned at its start and the spinners starting to turn.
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
            Spawn(PlayTemplates::Ending, end->Position, end->Rotation);
        const LevelSetObject* start = set.GetFirstObject(LevelSetObjectType::Ball);
        engine::GameObject* ball = start ? Spawn(PlayTemplates::Player, start->Position, glm::vec3(0.0f)) : nullptr;
        if (!ball) return;
        // The ball's own rules would play the goal for real; the probe only watches.
        if (auto* player = ball->GetComponent<PlayerController>()) engine::Destroy(*player);
        probe_ = &ball->AddComponent<GoalProbe>();
        body_ = ball->GetComponent<engine::Rigidbody2D>();
        if (body_) body_->SetIsKinematic(false);  // as the ball's spawn makes it
        engine::Engine::Instance().Step(0.0f);  // first frames and the destruction, no physics
    }

    bool valid() const { return body_ && probe_; }
    void Advance() { engine::Engine::Instance().Step(Step); }
    engine::Rigidbody2D& body() { return *body_; }
    bool scored() const { return probe_ && probe_->scored; }

private:
    engine::Ref<engine::Rigidbody2D> body_;
    engine::Ref<GoalProbe> probe_;
};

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

bool Fly(const LevelSet& set, glm::vec2 force, int launchStep) {
    Sandbox box(set);
    if (!box.valid()) return false;
    for (int i = 0; i < launchStep; ++i) box.Advance();
    box.body().AddForce(force);
    int resting = 0;
    for (int i = 0; i < MaxFlightSteps && !box.scored(); ++i) {
        box.Advance();
        resting = glm::length(box.body().velocity()) < RestSpeed ? resting + 1 : 0;
        if (resting >= RestSteps) break;
    }
    return box.scored();
}

}  // namespace

ShotSolver::Rest ShotSolver::Settle(const LevelSet& set) {
    Sandbox box(set);
    Rest rest;
    if (!box.valid()) return rest;
    int resting = 0;
    for (int step = 1; step <= MaxSettleSteps; ++step) {
        box.Advance();
        resting = glm::length(box.body().velocity()) < RestSpeed ? resting + 1 : 0;
        rest = {step, box.body().position(), box.body().mass(),
                -engine::PhysicsWorld::Instance().gravity().y * box.body().gravityScale()};
        if (step >= EarliestLaunchStep && resting >= 10) break;
    }
    return rest;
}

bool ShotSolver::Scores(const LevelSet& set, glm::vec2 force, int launchStep) { return Fly(set, force, launchStep); }

ShotSolver::Plan ShotSolver::Solve(const LevelSet& set, int wanted, bool sturdy) {
    Plan plan;
    const LevelSetObject* end = set.GetFirstObject(LevelSetObjectType::End);
    if (!end || !set.GetFirstObject(LevelSetObjectType::Ball)) {
        engine::LogError("ShotSolver: a level set needs a Ball and an End entry");
        return plan;
    }
    const Rest rest = Settle(set);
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
        if (!Fly(set, c.force, plan.launchStep)) continue;
        if (!sturdy) {
            plan.forces.push_back(c.force);
            continue;
        }
        int neighbours = 0;
        for (const auto& [degrees, scale] : {std::pair{0.5f, 1.0f}, {-0.5f, 1.0f}, {0.0f, 1.01f}, {0.0f, 0.99f}}) {
            const float a = glm::radians(degrees);
            const glm::vec2 f = glm::vec2(c.force.x * std::cos(a) - c.force.y * std::sin(a),
                                          c.force.x * std::sin(a) + c.force.y * std::cos(a)) * scale;
            ++plan.trials;
            if (glm::length(f) <= Controls::MaxForce && Fly(set, f, plan.launchStep)) ++neighbours;
        }
        if (neighbours >= 3)
            plan.forces.push_back(c.force);
        else
            shaky.push_back(c.force);
    }
    for (const glm::vec2& f : shaky)
        if (static_cast<int>(plan.forces.size()) < wanted) plan.forces.push_back(f);
    engine::Engine::Instance().Reset();
    ForgetListeners();
    return plan;
}

}  // namespace quobble

#include "content/play/FieldRules.h"

#include <fmt/format.h>

#include "content/play/HudAreas.h"
#include "core/LevelSetObjectType.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider2D.h"
#include "playfield/LevelManager.h"
#include "playfield/PlayTemplates.h"
#include "playfield/bot/ShotSolver.h"

namespace quobble {
namespace {

constexpr int SecondSteps = 50;
constexpr float RestDrift = 0.05f;
constexpr float Grid = 0.05f;       // finer than the thinnest obstacle the content allows (0.1)
constexpr int SpinPoses = 12;       // a spinner's poses over the half turn that repeats its shape
constexpr float DropSpacing = 0.3f;  // between the drops into a button's area
constexpr float DropHeight = 0.4f;   // above the area, clear of what stands in its corner

std::string TemplateOf(const LevelSetObject& entry) {
    switch (entry.ObjectType) {
        case LevelSetObjectType::Ball: return PlayTemplates::Player;
        case LevelSetObjectType::End: return PlayTemplates::Ending;
        default: break;
    }
    const int k = LevelManager::MappedObjectType(entry.ObjectType);
    return k < 0 ? std::string() : PlayTemplates::Obstacle(k);
}

bool Spins(LevelSetObjectType type) {
    return type == LevelSetObjectType::SpinCubeLeft || type == LevelSetObjectType::SpinCubeRight;
}

// The first HUD area the entry reaches into, as the template stands there (a spinner in any pose
// of its turn); nullptr when it keeps clear of all.
const HudArea* AreaReached(const LevelSetObject& entry) {
    const std::string path = TemplateOf(entry);
    const engine::Template* source = path.empty() ? nullptr : engine::Resources::Load(path);
    if (!source) return nullptr;
    engine::Engine::Instance().Reset();
    engine::GameObject& obj = engine::Instantiate(*source);
    obj.transform().SetPosition(entry.Position);
    if (entry.ObjectType != LevelSetObjectType::Ball && entry.ObjectType != LevelSetObjectType::End)
        obj.transform().SetLocalScale(entry.Scale);
    std::vector<engine::Collider2D*> colliders;
    for (engine::Collider2D* c : obj.GetComponentsInChildren<engine::Collider2D>())
        if (!c->isTrigger()) colliders.push_back(c);
    const int poses = Spins(entry.ObjectType) ? SpinPoses : 1;
    for (int pose = 0; pose < poses; ++pose) {
        obj.transform().SetEulerAngles(entry.Rotation + glm::vec3(0.0f, 0.0f, 180.0f * pose / poses));
        for (const HudArea& area : HudAreas())
            for (float x = area.min.x; x <= area.max.x + 1e-4f; x += Grid)
                for (float y = area.min.y; y <= area.max.y + 1e-4f; y += Grid)
                    for (const engine::Collider2D* c : colliders)
                        if (c->OverlapPoint({x, y})) return &area;
    }
    return nullptr;
}

std::string Span(const HudArea& area) {
    return fmt::format("x {:g} to {:g}, y {:g} to {:g}", area.min.x, area.max.x, area.min.y, area.max.y);
}

}  // namespace

std::vector<std::string> CheckLevelSetsOnTheField(const LevelsSetsContainer& sets) {
    std::vector<std::string> problems;
    for (std::size_t i = 0; i < sets.LevelSets.size(); ++i) {
        const LevelSet& set = sets.LevelSets[i];
        const std::string where = fmt::format("levelsets.json: level set {}", i);
        const LevelSetObject* ball = set.GetFirstObject(LevelSetObjectType::Ball);
        if (!ball) continue;  // the loader reports it

        const float drift = ShotSolver::Drift(set, SecondSteps);
        if (drift >= RestDrift)
            problems.push_back(fmt::format(
                "{}: the ball is not at rest at its start ({:g}, {:g}): with no launch it moves {:.2f} units in its "
                "first second; start it on the floor or on a ledge",
                where, ball->Position.x, ball->Position.y, drift));

        for (std::size_t j = 0; j < set.LevelSetObjects.size(); ++j) {
            const LevelSetObject& entry = set.LevelSetObjects[j];
            if (const HudArea* area = AreaReached(entry))
                problems.push_back(fmt::format("{}: entry {}: the {} reaches into the HUD's {} ({})", where, j,
                                               kLevelSetObjectTypeNames.Name(entry.ObjectType), area->name, Span(*area)));
        }

        // Drop the ball across each button's area from above it: wherever it comes to rest is a
        // place it can rest, and none may be under the button.
        for (const HudArea& area : HudAreas()) {
            if (!area.button) continue;
            for (float x = area.min.x + DropSpacing * 0.5f; x < area.max.x; x += DropSpacing) {
                LevelSet dropped = set;
                for (LevelSetObject& entry : dropped.LevelSetObjects)
                    if (entry.ObjectType == LevelSetObjectType::Ball) {
                        entry.Position = {x, area.max.y + DropHeight, 0.0f};
                        break;
                    }
                const glm::vec2 rest = ShotSolver::Settle(dropped).position;
                if (rest.x > area.min.x && rest.x < area.max.x && rest.y > area.min.y && rest.y < area.max.y) {
                    problems.push_back(fmt::format("{}: the ball can come to rest under the {} at ({:.2f}, {:.2f})",
                                                   where, area.name, rest.x, rest.y));
                    break;
                }
            }
        }
    }
    engine::Engine::Instance().Reset();
    return problems;
}

}  // namespace quobble

/*
 * Registers a still view of one level set on the play field. The set number is checked against the
 * definition at registration; the callback keeps that number and the definition for when the scene
 * is built. It sets up the hub, camera, field and stage first, then a pool and a LevelBuilder that
 * places the set, with a picture-only marker in the ball's place.
 */
#include "content/play/LayoutScene.h"

#include <fmt/format.h>

#include "content/DefinitionAsset.h"
#include "content/play/PlayArt.h"
#include "content/play/PlayScene.h"
#include "content/play/PlayTuning.h"
#include "core/GameDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "playfield/LevelBuilder.h"
#include "playfield/ObstaclesPoolHandler.h"
#include "playfield/PlayTemplates.h"

namespace quobble {
namespace {

// The ball's start as the layout shows it: the ball's picture with no body, so it stays where the
// set puts it.
constexpr const char* LayoutBallMarker = "Layout/BallStart";
void RegisterLayoutBallMarker() {
    engine::Resources::Register(LayoutBallMarker, [](engine::GameObject& root) {
        // The picture is 128 pixels at 128 pixels per unit, so one unit wide, and scaling by the
        // diameter gives the ball's size.
        root.transform().SetLocalScale(glm::vec3(PlayTuning::BallRadius * 2.0f));
        auto& sprite =
            engine::GameObject::Create("Visual", &root.transform()).AddComponent<engine::SpriteRenderer>();
        sprite.sprite = PlayArt::Ball();
        sprite.sortingOrder = 10;
    });
}

}  // namespace

bool RegisterLayoutScene(int set) {
    const auto definition = DefinitionAsset();
    // A null definition counts as zero sets, so the check below refuses whatever `set` is and the
    // callback can use the pointer untested.
    const int count = definition ? static_cast<int>(definition->LevelSetsData.LevelSets.size()) : 0;
    if (set < 0 || set >= count) {
        engine::LogError(fmt::format("Layout: there is no level set {}; the content has sets 0 to {}", set, count - 1));
        return false;
    }
    RegisterLayoutBallMarker();
    // `definition` is captured by value, so the callback has its own copy of the handle whose raw
    // pointer goes to the builder.
    engine::SceneManager::Register(LayoutSceneIndex, "Layout", [set, definition](engine::Scene&) {
        AddInitializer();  // the stage art reads the current board from the hub
        engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.transform().SetPosition({0.0f, PlayTuning::CameraY, PlayTuning::CameraZ});
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        camera.orthographicSize = PlayTuning::CameraSize;
        if (const engine::Template* field = engine::Resources::Load(PlayTemplates::Field)) engine::Instantiate(*field);
        BuildStage(camera);

        engine::GameObject& builderObject = engine::GameObject::Create("LevelBuilder");
        auto& pool = builderObject.AddComponent<ObstaclesPoolHandler>();
        pool.Parent = &engine::GameObject::Create("Obstacles", &builderObject.transform());
        for (int k = 0; k < PlayTemplates::ObstacleCount; ++k)
            pool.ObstacleTemplates.push_back(engine::Resources::Load(PlayTemplates::Obstacle(k)));
        auto& builder = builderObject.AddComponent<LevelBuilder>();
        builder.gameDefinition = definition.get();
        builder.CurrentLevel = set;
        builder.ballTemplate = engine::Resources::Load(LayoutBallMarker);
        builder.endingTemplate = engine::Resources::Load(PlayTemplates::Ending);
        // Comes last: the set number, the definition and the templates above must be in place
        // before the set is laid out.
        builder.LoadLevel();
    });
    return true;
}

}  // namespace quobble

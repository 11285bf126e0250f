#include "playfield/StagesController.h"

#include <fmt/format.h>

#include "core/Game.h"
#include "core/GameDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace quobble {

namespace {
engine::TexturePtr TextureOrNone(const std::string& path) {
    return path.empty() ? nullptr : engine::Texture::Load(path);
}
}  // namespace

void StagesController::Awake() { LoadStage(Game::CurrentBoardIndex()); }

const LocationArtData* StagesController::GetLocationArtData(int stage) const {
    const GameDefinition* definition = Game::HasDefinition() ? &Game::GameDefinition() : gameDefinition.get();
    if (!definition) {
        engine::LogError("GetLocationArtData: no game definition");
        return nullptr;
    }
    const auto& locations = definition->ArtData.Locations;
    if (stage < 0 || stage >= static_cast<int>(locations.size())) {
        engine::LogError(fmt::format("GetLocationArtData: no location art for stage {}", stage));
        return nullptr;
    }
    return &locations[static_cast<size_t>(stage)];
}

void StagesController::LoadStage(int stage) {
    const LocationArtData* art = GetLocationArtData(stage);
    if (!art) return;
    if (background) background->mainTexture = TextureOrNone(art->Texture);
    if (sun) {
        sun->sprite = engine::Sprite::Load("Suns/" + art->SunName);
        sun->transform().SetPosition(art->SunPos);
    }
    if (wallsMat) {
        wallsMat->color = art->WallsColor;
        wallsMat->mainTexture = TextureOrNone(art->WallsTexture);
    }
    if (obstaclesMat) {
        obstaclesMat->color = art->ObstaclesColor;
        obstaclesMat->mainTexture = TextureOrNone(art->ObstaclesTexture);
    }
    if (cam) cam->backgroundColor = art->SkyColor;
}

void StagesController::UnloadStage() {
    if (background) background->mainTexture = nullptr;
    if (sun) sun->sprite = nullptr;
}

}  // namespace quobble

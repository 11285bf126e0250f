/*
 * Applies one stage's art to the materials, sun and camera it holds references to, skipping those
 * that are unset. Awake loads the stage of the current board; LoadStage looks up the art by index,
 * then sets textures, colours and the sun's place from it. Art chooses the definition for both the
 * lookup and the picture paths, so the two belong together.
 */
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

void StagesController::Awake() { LoadStage(Game::CurrentBoardIndex()); }

const ArtData* StagesController::Art() const {
    // The hub's definition wins over the local one. With neither, the result is nullptr, which
    // GetLocationArtData reports as an error.
    const GameDefinition* definition = Game::HasDefinition() ? &Game::GameDefinition() : gameDefinition.get();
    return definition ? &definition->ArtData : nullptr;
}

const LocationArtData* StagesController::GetLocationArtData(int stage) const {
    const ArtData* artData = Art();
    if (!artData) {
        engine::LogError("GetLocationArtData: no game definition");
        return nullptr;
    }
    const auto& locations = artData->Locations;
    if (stage < 0 || stage >= static_cast<int>(locations.size())) {
        engine::LogError(fmt::format("GetLocationArtData: no location art for stage {}", stage));
        return nullptr;
    }
    // The pointer refers into the definition's own list, so it must not outlive the definition.
    return &locations[static_cast<size_t>(stage)];
}

void StagesController::LoadStage(int stage) {
    const LocationArtData* art = GetLocationArtData(stage);
    // A failed lookup leaves the previous look untouched. Past this point Art() has a definition,
    // since the lookup has just used it.
    if (!art) return;
    // The pictures come from the content's own assets root, where the content checks found them.
    const ArtData& pictures = *Art();
    // An empty picture name clears the texture, so the last stage's picture does not linger.
    const auto TextureOrNone = [&pictures](const std::string& picture) {
        return picture.empty() ? nullptr : engine::Texture::Load(pictures.PicturePath(picture));
    };
    if (background) background->mainTexture = TextureOrNone(art->Texture);
    if (sun) {
        sun->sprite = engine::Sprite::Load("Suns/" + art->SunName, pictures.AssetsRoot.string());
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

// Clears only the background picture and the sun's sprite; the wall and obstacle materials, the
// sky colour and the sun's position are left as they are.
void StagesController::UnloadStage() {
    if (background) background->mainTexture = nullptr;
    if (sun) sun->sprite = nullptr;
}

}  // namespace quobble

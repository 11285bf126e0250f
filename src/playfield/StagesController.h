#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

namespace quobble {

struct ArtData;
struct GameDefinition;
struct LocationArtData;

// Dresses the play field in the art of the board being assembled: background picture, sun, sky and
// the shared wall and obstacle materials (so obstacles the pool creates later take the look too).
class StagesController : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> sun;
    engine::Ref<engine::Camera> cam;
    engine::MaterialPtr background;
    engine::MaterialPtr wallsMat;
    engine::MaterialPtr obstaclesMat;
    // Used only when the game hub has no definition (the play scene opened on its own).
    std::shared_ptr<const GameDefinition> gameDefinition;

    void LoadStage(int stage);
    // nullptr, with an error, for a stage without art.
    const LocationArtData* GetLocationArtData(int stage) const;
    void UnloadStage();

    void Awake() override;

private:
    const ArtData* Art() const;
};

}  // namespace quobble

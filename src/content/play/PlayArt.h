#pragma once
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"

namespace engine {
class AnimationClip;
}

namespace quobble::PlayArt {

// Pictures of the play field, drawn in code once and shared. Each sprite is one world unit across
// (its object's scale sizes it) unless said otherwise.
engine::SpritePtr Ball();        // the shaded ball
engine::SpritePtr Spark();       // a soft four-pointed glint
engine::SpritePtr Glow();        // a soft round glow
engine::SpritePtr Strip();       // the aim strip: white with soft long edges, pivot at its base
engine::SpritePtr Plane();       // the banner's plane, 2 x 1 units
engine::SpritePtr Pennant();     // the banner cloth, 4 x 1 units
// A flat ring between the radii (outer 0.5), for the ring bumper.
engine::MeshPtr Ring(float innerRadius);
// A disc of radius 0.5.
engine::MeshPtr Disc();
// A right triangle in the unit square (the wedge obstacle).
engine::MeshPtr Wedge();

// The play field's shared materials: the stage art recolours them, and every wall and obstacle,
// including those the pool creates later, takes the location's look.
engine::MaterialPtr BackgroundMaterial();
engine::MaterialPtr WallsMaterial();
engine::MaterialPtr ObstaclesMaterial();
engine::MaterialPtr OutlineMaterial();  // the ending's rim, cycled through its colours

}  // namespace quobble::PlayArt

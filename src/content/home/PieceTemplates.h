#pragma once
#include <vector>

#include "engine/core/Resources.h"
#include "engine/render/Material.h"

namespace quobble::PieceTemplates {

// The jigsaw piece: the jigsaw square with a box collider the size of its cell and tabs, a white
// outline shown while unplaced, a soft pick-up shadow, a gentle idle wobble, the sparkle where it
// snaps in and its pick, place and arrival sounds.
const engine::Template& Piece();
// The hint in a piece's target cell: the picture faint, with a gold outline; never dragged.
const engine::Template& Hint();
// An empty cell's outline: a light line over a dark inner edge, so that it shows on bright and
// dark pictures alike.
const engine::Template& Slot();
// The sparkle a piece leaves where it snaps in.
const engine::Template& PlaceEffect();
// The sparkle over a whole board when it is complete (in front of the pieces, centred on the jigsaw).
const engine::Template& BoardCompleteEffect();

// The materials that show the board picture (the piece's and the hint's). The board screen puts
// the current picture on them; they show the same half of it as the board's background.
const std::vector<engine::MaterialPtr>& PictureMaterials();
// A piece's own looks, for drawing a piece elsewhere: its picture, its white outline band and its
// soft shadow.
const engine::MaterialPtr& PieceMaterial();
const engine::MaterialPtr& OutlineMaterial();
const engine::MaterialPtr& ShadowMaterial();

}  // namespace quobble::PieceTemplates

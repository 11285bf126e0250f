#pragma once
#include <string>

#include "engine/render/Material.h"

namespace quobble {

// The jigsaw pieces' material. Each piece is a square three cells wide: the first texture
// coordinates map it onto the board picture, the second give the position inside the square, and
// the vertex colour carries the edge codes (left, right, top, bottom) that PieceGenerator writes.
// Code 1 is a tab reaching into the neighbour, 0 the matching blank, 2 a straight border. Tab and
// blank are the same curve seen from the two sides, so neighbours fit with no gap.
//
// One shader draws every look of a piece, chosen by the vec4 uniform "uShape":
//   x  1 shows the board picture (times the material colour), 0 the material colour alone;
//   y  above 0: only a band this many cells wide inside the outline (the outline look);
//   z  above 0: an edge this many cells soft (the shadow look); 0 a hard edge, which is what lets
//      placed neighbours meet without a seam;
//   w  cells the shape grows by (negative shrinks).
namespace JigsawShader {

// How far beyond its own cell any look of a piece draws, in cells: a tab (OutlineReach) with the
// pick-up shadow's growth and softness. The piece's quad need not cover more.
inline constexpr float Reach = 0.45f;

// The shared program.
const engine::ShaderPtr& Get();

struct Shape {
    float picture = 1.0f;
    float band = 0.0f;
    float softness = 0.0f;
    float grow = 0.0f;
};
// A material of the jigsaw shader with this look.
engine::MaterialPtr CreateMaterial(std::string name, Shape shape, engine::Color color = {1, 1, 1, 1});

// Where the shader cuts, evaluated on the CPU for checks and tools: the signed distance in cells
// from the outline of a piece with these edge codes (negative inside), at `local`, the position
// in cells relative to the piece's own cell (its cell spans 0..1 on both axes).
float PieceDistance(glm::vec2 local, glm::vec4 edgeCodes);
// How far, in cells, a tab reaches beyond its piece's cell.
float OutlineReach();

}  // namespace JigsawShader
}  // namespace quobble

#pragma once
#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "persistence/PuzzlePieceIndex.h"

namespace quobble {

// A jigsaw piece in the UI, cut from its board's picture by the board's own jigsaw material: the
// rectangle is the piece's square, three cells wide, with the piece's cell in its middle third.
// `material` draws the picture (a jigsaw picture material), `shadowMaterial` a halo under it and
// `outlineMaterial` the band over it.
class JigsawPieceImage : public engine::Cloneable<JigsawPieceImage, engine::ui::Graphic> {
public:
    engine::MaterialPtr shadowMaterial;   // may be absent
    engine::MaterialPtr outlineMaterial;  // may be absent

    // The cell `piece` of a board of `width` x `height` cells, its picture `texture` shown from
    // `textureOffset` as the board shows it.
    void SetPiece(engine::TexturePtr texture, glm::vec2 textureOffset, int width, int height, PuzzlePieceIndex piece);
    PuzzlePieceIndex Piece() const { return piece_; }

    void Populate(engine::DrawList& list) override;
    bool HitTest(glm::vec2) override { return false; }

private:
    // Copies of the shared looks that carry this piece's picture and the pop-up's fade.
    engine::MaterialPtr shadow_;
    engine::MaterialPtr picture_;
    engine::MaterialPtr outline_;
    glm::vec4 uvWindow_{0.0f};
    glm::vec4 edgeCodes_{2.0f};
    PuzzlePieceIndex piece_;
};

}  // namespace quobble

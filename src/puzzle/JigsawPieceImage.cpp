/*
 * Draws one jigsaw piece as up to three layered quads on a UI rectangle. SetPiece stores the
 * piece's edge codes and picture window and makes its own copies of the materials; Populate then
 * tints those copies and submits them, and draws nothing until a picture copy exists.
 */
#include "puzzle/JigsawPieceImage.h"

#include "engine/render/DrawList.h"
#include "engine/ui/RectTransform.h"
#include "puzzle/PieceGenerator.h"

namespace quobble {

void JigsawPieceImage::SetPiece(engine::TexturePtr texture, glm::vec2 textureOffset, int width, int height,
                                PuzzlePieceIndex piece) {
    piece_ = piece;
    edgeCodes_ = PieceGenerator::EdgeCodes(width, height, piece);
    uvWindow_ = PieceGenerator::PictureWindow(width, height, piece);
    picture_ = material ? std::make_shared<engine::Material>(*material) : nullptr;
    if (picture_) {
        picture_->mainTexture = std::move(texture);
        picture_->mainTextureOffset = textureOffset;
    }
    shadow_ = shadowMaterial ? std::make_shared<engine::Material>(*shadowMaterial) : nullptr;
    outline_ = outlineMaterial ? std::make_shared<engine::Material>(*outlineMaterial) : nullptr;
}

void JigsawPieceImage::Populate(engine::DrawList& list) {
    const engine::Color tint = PopulateColor();
    if (tint.a <= 0.0f || !picture_) return;
    const engine::ui::Rect r = rectTransform().rect();
    // The vertex colour carries the edge codes, so the tint and the fade go on the copies.
    const engine::Color codes(edgeCodes_.x, edgeCodes_.y, edgeCodes_.z, edgeCodes_.w);
    for (auto [copy, look] : {std::pair{shadow_.get(), shadowMaterial.get()}, {picture_.get(), material.get()},
                              {outline_.get(), outlineMaterial.get()}}) {
        if (!copy || !look) continue;
        // Starts from the shared look's colour each time, so repeated draws don't compound the
        // fade: at tint alpha 0.5 an opaque look stays at 0.5 instead of falling to 0.25 on the
        // next draw.
        copy->color = look->color * tint;
        list.SetMaterial(*copy, nullptr);
        list.AddQuad(r.min(), r.max(), codes, uvWindow_);
    }
}

}  // namespace quobble

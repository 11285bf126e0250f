#pragma once
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// A texture in a rectangle through uvRect (x, y, width, height in texture coordinates; the board
// picture shows half the texture height from an offset).
class RawImage : public Cloneable<RawImage, Graphic> {
public:
    TexturePtr texture;  // nullptr: white
    glm::vec4 uvRect{0, 0, 1, 1};

    void Populate(DrawList& list) override;
};

}  // namespace engine::ui

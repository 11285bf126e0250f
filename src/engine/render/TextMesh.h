#pragma once
#include <string>

#include "engine/render/Renderer.h"
#include "engine/text/TextLayout.h"

namespace engine {

// Text in the world (the plane banner): laid out around the object's origin by `anchor`,
// characterSize world units per font-size unit.
class TextMesh : public Cloneable<TextMesh, Renderer> {
public:
    std::string text;
    FontPtr font;  // nullptr: Font::Default()
    float fontSize = 10;
    float characterSize = 0.1f;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAnchor alignment = TextAnchor::UpperLeft;  // only left, centre or right of it counts
    float lineSpacing = 1;
    bool richText = true;
    Color color{1, 1, 1, 1};

    void Draw(DrawList& list) override;

private:
    TextLayoutResult layout_;
    std::string layoutKey_;
};

}  // namespace engine

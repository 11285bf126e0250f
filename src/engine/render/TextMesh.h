#pragma once
#include <string>

#include "engine/animation/IColorTarget.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextLayout.h"

namespace engine {

// Text in the world (the plane banner): the block of lines is placed around the object's origin
// by `anchor`, which also aligns the lines (left, centre, right); characterSize world units per
// font-size unit.
class TextMesh : public Cloneable<TextMesh, Renderer>, public IColorTarget {
public:
    std::string text;
    FontPtr font;  // nullptr: Font::Default()
    float fontSize = 10;
    float characterSize = 0.1f;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    float lineSpacing = 1;
    bool richText = true;
    Color color{1, 1, 1, 1};

    void Draw(DrawList& list) override;
    glm::vec4 GetAnimatedColor() const override { return color; }
    void SetAnimatedColor(const glm::vec4& c) override { color = c; }

private:
    // What the layout was made from: the same again, the layout is reused.
    struct LayoutKey {
        std::string text;
        const Font* font = nullptr;
        float fontSize = 0, pixelsPerUnit = 0, lineSpacing = 0;
        Color color{0};
        bool richText = false;
        TextAnchor anchor = TextAnchor::MiddleCenter;
        uint64_t atlasGeneration = 0;
        bool operator==(const LayoutKey&) const = default;
    };
    TextLayoutResult layout_;
    LayoutKey layoutKey_;
    bool laidOut_ = false;
};

}  // namespace engine

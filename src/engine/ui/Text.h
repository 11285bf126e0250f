#pragma once
#include <optional>
#include <string>

#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// A text in its rectangle with the game's font; fontSize in canvas units (reference pixels).
// Rich-text tags (<color=#95ff5c>, <color=yellow>, <b>, <i>, <size=..>) are honoured unless
// richText is off; "\n" breaks lines; long lines wrap at the rectangle's width unless
// horizontalOverflow is set.
class Text : public Cloneable<Text, Graphic> {
public:
    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

    FontPtr font;  // nullptr: Font::Default()
    float fontSize = 36;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    float lineSpacing = 1;
    bool horizontalOverflow = false;  // true: never wrap
    std::optional<TextGradient> gradient;

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    // The size the text needs without wrapping, canvas units.
    float preferredWidth();
    float preferredHeight();
    // The current layout (glyph quads in local coordinates), rebuilt only when something changed.
    const TextLayoutResult& Layout();

    Text() { raycastTarget = false; }
    void Populate(DrawList& list) override;

private:
    // Everything the layout depends on: it is rebuilt only when one of these changes.
    struct LayoutKey {
        std::string text;
        const Font* font = nullptr;
        float fontSize = 0, pixelsPerUnit = 0, lineSpacing = 0;
        Color color{0};
        bool richText = false, horizontalOverflow = false;
        FontStyle fontStyle = FontStyle::Normal;
        TextAnchor alignment = TextAnchor::UpperLeft;
        float boxX = 0, boxY = 0, boxWidth = 0, boxHeight = 0;
        bool hasGradient = false;
        Color gradient[4]{};
        uint64_t atlasGeneration = 0;
        bool operator==(const LayoutKey&) const = default;
    };
    float CanvasScale();
    std::string text_;
    TextLayoutResult layout_;
    LayoutKey layoutKey_;
};

}  // namespace engine::ui

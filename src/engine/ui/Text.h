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
    std::string text_;
    TextLayoutResult layout_;
    std::string layoutKey_;
};

}  // namespace engine::ui

#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

// One rasterised glyph in the shared atlas, at a pixel size.
struct Glyph {
    glm::vec4 uv{0};          // x0, y0, x1, y1 in atlas texture coordinates (y0 = bottom)
    glm::vec2 size{0};        // bitmap size in pixels
    glm::vec2 bearing{0};     // from the pen position (on the baseline) to the bitmap's bottom-left
    float advance = 0;        // pen advance in pixels
    bool empty = true;        // nothing to draw (space)
};

// A font face with fallbacks (the rounded game font lacks some symbols such as the star, which
// DejaVu provides). Glyphs are rasterised on demand with SDL2_ttf into one atlas texture shared
// by every font, so all texts of a frame can batch into one draw.
class Font {
public:
    // The game's font: Comfortaa (regular and bold) with DejaVu Sans behind it.
    static const std::shared_ptr<Font>& Default();
    // A TrueType file (absolute, or relative to the assets folder); fallbacks are tried in order
    // for glyphs the file does not have. A file that cannot be opened logs an error once; the font
    // then draws nothing.
    static std::shared_ptr<Font> Load(const std::string& path, const std::string& boldPath = {},
                                      std::vector<std::string> fallbacks = {});
    ~Font();

    const std::string& name() const { return name_; }
    bool valid() const;

    // Metrics at a pixel size (rounded to whole pixels, 1..512).
    float Ascent(int pixelSize) const;
    float Descent(int pixelSize) const;  // negative: below the baseline
    float LineHeight(int pixelSize) const;
    float Kerning(char32_t left, char32_t right, int pixelSize, bool bold) const;
    // nullptr when neither the font nor a fallback has the glyph.
    const Glyph* GetGlyph(char32_t codepoint, int pixelSize, bool bold, bool italic);

    // The atlas every font draws from.
    static const TexturePtr& Atlas();
    // Drops every rasterised glyph (the atlas is full) and doubles the atlas up to its largest
    // size; texts lay themselves out again.
    static void ClearAtlas();
    static uint64_t AtlasGeneration();

    struct Impl;

private:
    Font() = default;
    std::string name_;
    std::unique_ptr<Impl> impl_;
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace engine

/*
 * Opens fonts through SDL_ttf and renders glyphs on demand into one atlas texture shared by all
 * fonts. GetGlyph picks a face, looks in the font's own glyph cache, and on a miss renders, trims
 * and packs the glyph and stores its texture coordinates. Starting the atlas over raises its
 * generation; a font compares that with its own number and empties its cache at the next GetGlyph.
 * Faces are opened at a pixel size when first needed and stay open until the font is destroyed.
 * Nothing here is locked, so use belongs on one thread.
 */
#include "engine/text/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/render/AssetPath.h"

namespace engine {
namespace {

// The atlas starts small and doubles when full, up to the largest size; a full atlas of the
// largest size starts over.
constexpr int kFirstAtlasSize = 512;
constexpr int kLargestAtlasSize = 2048;
constexpr int kPadding = 2;

// Glyphs of every font in one texture, packed in shelves. When it grows or starts over, texts lay
// themselves out again (they watch the generation).
struct GlyphAtlas {
    TexturePtr texture;
    int size = 0;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    uint64_t generation = 1;

    GlyphAtlas() {
        texture = Texture::FromImage(Blank(kFirstAtlasSize), "GlyphAtlas");
        texture->mipmaps = false;
        size = kFirstAtlasSize;
    }

    // Coverage only, a byte a pixel: glyphs draw as white at their coverage, tinted by the text's
    // colour, so filtering at glyph edges brings in no dark fringe.
    static Image Blank(int size) {
        Image image;
        image.width = image.height = size;
        image.channels = 1;
        image.pixels.assign(static_cast<size_t>(size) * size, 0);
        return image;
    }

    // Empties the atlas, at twice the size while it may grow.
    void StartOver() {
        if (size < kLargestAtlasSize) {
            // SetImage keeps the same Texture object, so pointers from Font::Atlas stay good while
            // its size and pixels change.
            size *= 2;
            texture->SetImage(Blank(size));
        }
        shelfX = shelfY = shelfHeight = 0;
        ++generation;
    }

    // Top-left corner in the image for a w x h block, or false when full.
    bool Reserve(int w, int h, int& x, int& y) {
        if (w + kPadding > size || h + kPadding > size) return false;
        if (shelfX + w + kPadding > size) {
            shelfY += shelfHeight;
            shelfX = 0;
            shelfHeight = 0;
        }
        if (shelfY + h + kPadding > size) return false;
        // Half the padding goes on each side of the block. In an empty atlas a 20x30 block lands
        // at (1, 1) and leaves shelfX 22 and shelfHeight 32, so the next one on the shelf starts
        // at x = 23.
        x = shelfX + kPadding / 2;
        y = shelfY + kPadding / 2;
        shelfX += w + kPadding;
        shelfHeight = std::max(shelfHeight, h + kPadding);
        return true;
    }
};

GlyphAtlas& SharedAtlas() {
    static GlyphAtlas atlas;
    return atlas;
}

bool EnsureTtf() {
    if (TTF_WasInit() > 0) return true;
    if (TTF_Init() != 0) {
        LogError(std::string("Font: SDL_ttf cannot start: ") + TTF_GetError());
        return false;
    }
    return true;
}

}  // namespace

struct Font::Impl {
    struct Face {
        std::string path;
        std::map<int, TTF_Font*> sizes;
        bool broken = false;
    };
    Face regular, bold;
    std::vector<Face> fallbacks;
    using Key = std::tuple<int, int, int, char32_t>;  // face, pixel size, style, code point
    // A std::map keeps its nodes in place, so pointers handed out by GetGlyph survive later
    // inserts.
    std::map<Key, Glyph> glyphs;
    uint64_t generation = 0;

    ~Impl() {
        for (Face* face : AllFaces())
            for (auto& [size, font] : face->sizes) TTF_CloseFont(font);
    }

    std::vector<Face*> AllFaces() {
        std::vector<Face*> faces{&regular, &bold};
        for (Face& f : fallbacks) faces.push_back(&f);
        return faces;
    }

    // Opens one TTF_Font per pixel size, owned by the face. The first failed open marks the face
    // broken: the error is logged once and every later call answers nullptr, whatever the size.
    static TTF_Font* Open(Face& face, int pixelSize) {
        if (face.path.empty() || face.broken || !EnsureTtf()) return nullptr;
        if (auto it = face.sizes.find(pixelSize); it != face.sizes.end()) return it->second;
        TTF_Font* font = TTF_OpenFont(face.path.c_str(), pixelSize);
        if (!font) {
            LogError("Font: cannot open " + face.path + ": " + TTF_GetError());
            face.broken = true;
            return nullptr;
        }
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        face.sizes[pixelSize] = font;
        return font;
    }

    // syntheticBold tells the caller to fake the weight: it becomes true when bold is wanted but
    // no bold face opens and the regular one is used.
    TTF_Font* Primary(int pixelSize, bool wantBold, bool& syntheticBold) {
        syntheticBold = false;
        if (wantBold)
            if (TTF_Font* f = Open(bold, pixelSize)) return f;
        syntheticBold = wantBold;
        return Open(regular, pixelSize);
    }
};

namespace {
// Limits sizes to 1..512, so 600 becomes 512. GetGlyph clamps before it builds the key, which lets
// both sizes share one entry.
int ClampSize(int pixelSize) { return std::clamp(pixelSize, 1, 512); }
}

// Only records the paths. Files are opened at first use, so a wrong path still gives a Font, and
// valid() tells whether the regular face opens.
std::shared_ptr<Font> Font::Load(const std::string& path, const std::string& boldPath, std::vector<std::string> fallbacks) {
    std::shared_ptr<Font> font(new Font());
    font->name_ = path;
    font->impl_ = std::make_unique<Impl>();
    font->impl_->regular.path = AssetPath(path);
    if (!boldPath.empty()) font->impl_->bold.path = AssetPath(boldPath);
    for (const std::string& f : fallbacks) font->impl_->fallbacks.push_back({AssetPath(f), {}, false});
    return font;
}

const std::shared_ptr<Font>& Font::Default() {
    static const std::shared_ptr<Font> font =
        Load("fonts/Comfortaa-Regular.ttf", "fonts/Comfortaa-Bold.ttf", {"fonts/DejaVuSans.ttf"});
    return font;
}

Font::~Font() = default;

bool Font::valid() const { return Impl::Open(impl_->regular, 16) != nullptr; }

float Font::Ascent(int pixelSize) const {
    TTF_Font* f = Impl::Open(impl_->regular, ClampSize(pixelSize));
    // With no usable face, text still gets line metrics: size 20 answers 16 here, -4 from Descent
    // and 20 from LineHeight.
    return f ? static_cast<float>(TTF_FontAscent(f)) : 0.8f * pixelSize;
}

float Font::Descent(int pixelSize) const {
    TTF_Font* f = Impl::Open(impl_->regular, ClampSize(pixelSize));
    return f ? static_cast<float>(TTF_FontDescent(f)) : -0.2f * pixelSize;
}

float Font::LineHeight(int pixelSize) const {
    TTF_Font* f = Impl::Open(impl_->regular, ClampSize(pixelSize));
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : static_cast<float>(pixelSize);
}

float Font::Kerning(char32_t left, char32_t right, int pixelSize, bool bold) const {
    bool synthetic = false;
    TTF_Font* f = impl_->Primary(ClampSize(pixelSize), bold, synthetic);
    if (!f || !TTF_GlyphIsProvided32(f, left) || !TTF_GlyphIsProvided32(f, right)) return 0;
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(f, left, right));
}

const Glyph* Font::GetGlyph(char32_t codepoint, int pixelSize, bool bold, bool italic) {
    pixelSize = ClampSize(pixelSize);
    GlyphAtlas& atlas = SharedAtlas();
    // Older glyphs name atlas places that have been given up, so they go. Pointers from earlier
    // GetGlyph calls on this font end here too, even in the middle of a layout.
    if (impl_->generation != atlas.generation) {
        impl_->glyphs.clear();
        impl_->generation = atlas.generation;
    }

    // The face that has the glyph: the font itself, else the first fallback that does.
    bool synthetic = false;
    TTF_Font* font = impl_->Primary(pixelSize, bold, synthetic);
    int faceIndex = bold && !synthetic ? 1 : 0;
    if (!font) return nullptr;
    if (!TTF_GlyphIsProvided32(font, codepoint)) {
        font = nullptr;
        for (size_t i = 0; i < impl_->fallbacks.size() && !font; ++i) {
            TTF_Font* f = Impl::Open(impl_->fallbacks[i], pixelSize);
            if (f && TTF_GlyphIsProvided32(f, codepoint)) {
                font = f;
                faceIndex = 2 + static_cast<int>(i);
                synthetic = bold;
            }
        }
        if (!font) return nullptr;
    }
    const int style = (synthetic ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
    const Impl::Key key{faceIndex, pixelSize, style, codepoint};
    if (auto it = impl_->glyphs.find(key); it != impl_->glyphs.end()) return &it->second;

    Glyph glyph;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_SetFontStyle(font, style);
    TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance);
    glyph.advance = static_cast<float>(advance);
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
    SDL_Surface* surface = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    const int ascent = TTF_FontAscent(font);
    // The same TTF_Font serves the metric and kerning calls, so the style must not stay set on it.
    TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
    if (rendered) SDL_FreeSurface(rendered);

    if (surface) {
        // Keep only the covered pixels.
        const auto alphaAt = [&](int x, int y) {
            return static_cast<const uint8_t*>(surface->pixels)[y * surface->pitch + x * 4 + 3];
        };
        // Starts as an inside-out box. If x1 is still -1 after the scan, no pixel is covered, as
        // for a space, and nothing is packed.
        int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x)
                if (alphaAt(x, y)) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        int ax = 0, ay = 0;
        if (x1 >= 0) {
            const int w = x1 - x0 + 1, h = y1 - y0 + 1;
            if (!atlas.Reserve(w, h, ax, ay)) {
                SDL_FreeSurface(surface);
                // Larger than the largest atlas: not drawn.
                if (atlas.shelfX == 0 && atlas.shelfY == 0 && atlas.size >= kLargestAtlasSize) return nullptr;
                // ClearAtlas raises the generation, so the repeated call drops this font's glyphs
                // and packs into empty shelves. The repeats end because the atlas stops growing at
                // 2048, and a failure there with empty shelves returns above.
                ClearAtlas();
                return GetGlyph(codepoint, pixelSize, bold, italic);
            }
            Image block;
            block.width = w;
            block.height = h;
            block.channels = 1;
            block.pixels.resize(static_cast<size_t>(w) * h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) *block.At(x, y) = alphaAt(x0 + x, y0 + y);
            atlas.texture->SetPixels(ax, ay, block);
            // The surface's first row is the ascent line; its first column the pen position,
            // moved left by a negative left bearing.
            glyph.size = {w, h};
            // The block's lower-left corner from the pen and the baseline: with ascent 20 and y1 =
            // 24 the second value is -5, five pixels below the baseline.
            glyph.bearing = {std::min(minx, 0) + x0, ascent - (y1 + 1)};
            const float s = static_cast<float>(atlas.size);
            // Image rows run down while v runs up, hence the subtraction from 1. A 20x30 block at
            // (1, 1) in a 512 atlas gets u from 1/512 to 21/512 and v from 481/512 to 511/512.
            glyph.uv = {ax / s, 1.0f - (ay + h) / s, (ax + w) / s, 1.0f - ay / s};
            glyph.empty = false;
        }
        SDL_FreeSurface(surface);
    }
    // Stored even when nothing was rendered, so such a glyph is not tried again until the atlas
    // starts over.
    return &impl_->glyphs.emplace(key, glyph).first->second;
}

const TexturePtr& Font::Atlas() { return SharedAtlas().texture; }

void Font::ClearAtlas() {
    GlyphAtlas& atlas = SharedAtlas();
    const int before = atlas.size;
    atlas.StartOver();
    if (atlas.size > before)
        LogInfo("Font: glyph atlas full, now " + std::to_string(atlas.size) + " pixels square");
    else
        LogInfo("Font: glyph atlas full, starting it over");
}

uint64_t Font::AtlasGeneration() { return SharedAtlas().generation; }

}  // namespace engine

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/image/Image.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// A 90 x 160 window: the camera's 10 world units of height are 16 pixels each.
class PixelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Open(false); }
    static void Open(bool gles) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        PlatformOptions options;
        options.width = 90;
        options.height = 160;
        options.vsync = false;
        options.audio = false;
        options.preferGles = gles;
        ready = Platform::Instance().Init(options);
    }
    static void TearDownTestSuite() { Platform::Instance().Shutdown(); }

    void SetUp() override {
        ASSERT_TRUE(ready) << "no OpenGL context (SDL_VIDEODRIVER=offscreen needs Mesa's EGL)";
        camera = &GameObject::Create("Main Camera").AddComponent<Camera>();
        camera->gameObject().tag = "MainCamera";
        camera->transform().SetPosition({0, 0, -10});
        camera->orthographicSize = 5;
        camera->backgroundColor = {0, 0, 0, 1};
    }

    Image Draw() {
        harness.Frame();
        return RenderSystem::Instance()->ReadLastFrame();
    }

    // Screen pixel (origin bottom-left) of a world point.
    static glm::ivec2 PixelOf(glm::vec2 world) { return {45 + world.x * 16, 80 + world.y * 16}; }

    static glm::ivec3 At(const Image& image, glm::ivec2 screen) {
        const uint8_t* p = image.At(screen.x, image.height - 1 - screen.y);
        return {p[0], p[1], p[2]};
    }

    static SpriteRenderer& Square(glm::vec3 position, Color color, int order = 0) {
        auto& sr = GameObject::Create("Square").AddComponent<SpriteRenderer>();
        sr.sprite = Sprite::Create(Texture::White(), 1.0f);  // one texel: one world unit
        sr.color = color;
        sr.sortingOrder = order;
        sr.transform().SetPosition(position);
        return sr;
    }

    static inline bool ready = false;
    testing_support::Harness harness;
    Camera* camera = nullptr;
};

void ExpectNear(glm::ivec3 actual, glm::ivec3 expected, int tolerance = 3) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], tolerance) << "channel " << c;
}

TEST_F(PixelTest, SpritesSortByOrderThenDepth) {
    camera->backgroundColor = {0, 0, 1, 1};
    Square({0, 0, 0}, Colors::red, 1);
    Square({0.25f, 0, -5}, Colors::green, 0);  // nearer, but a lower order: behind the red one
    Square({2, 0, 0}, Colors::red);
    Square({2.25f, 0, -1}, {1, 1, 1, 1});       // same order, nearer: in front
    const Image image = Draw();
    ASSERT_EQ(image.width, 90);
    ASSERT_EQ(image.height, 160);

    struct Case {
        glm::vec2 world;
        glm::ivec3 rgb;
    } cases[] = {
        {{-2, 3}, {0, 0, 255}},     // background
        {{0, 0}, {255, 0, 0}},      // red over green
        {{0.65f, 0}, {0, 255, 0}},  // the green one sticks out to the right
        {{2.35f, 0}, {255, 255, 255}},
        {{1.6f, 0}, {255, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "world " << c.world.x << ", " << c.world.y);
        ExpectNear(At(image, PixelOf(c.world)), c.rgb);
    }
}

TEST_F(PixelTest, MeshDrawsVertexColoursAndTheMaterialsTextureOffset) {
    // Left texel blue, right texel green, repeated: an offset of half the width swaps the halves.
    Image picture;
    picture.width = 2;
    picture.height = 1;
    picture.pixels = {0, 0, 255, 255, 0, 255, 0, 255};
    auto texture = Texture::FromImage(picture);
    texture->filterMode = FilterMode::Point;
    texture->wrapMode = TextureWrapMode::Repeat;
    texture->mipmaps = false;

    auto& textured = GameObject::Create("Textured");
    textured.transform().SetPosition({-1.5f, 2, 0});
    textured.transform().SetLocalScale({2, 2, 1});
    textured.AddComponent<MeshFilter>().SetSharedMesh(Mesh::Quad());
    auto material = Material::Create("Picture");
    material->mainTexture = texture;
    material->mainTextureOffset = {0.5f, 0};
    textured.AddComponent<MeshRenderer>().SetSharedMaterial(material);

    auto& coloured = GameObject::Create("Coloured");
    coloured.transform().SetPosition({1, -2, 0});
    coloured.transform().SetLocalScale({4, 4, 1});
    auto mesh = Mesh::Quad();
    mesh->colors = {Colors::red, Colors::green, Colors::blue, {1, 1, 1, 1}};
    coloured.AddComponent<MeshFilter>().SetSharedMesh(mesh);
    coloured.AddComponent<MeshRenderer>();

    const Image image = Draw();
    ExpectNear(At(image, PixelOf({-2.0f, 2})), {0, 255, 0});  // left half shows the right texel
    ExpectNear(At(image, PixelOf({-1.0f, 2})), {0, 0, 255});
    // Near each corner of the coloured quad its colour dominates.
    const glm::ivec3 nearBottomLeft = At(image, PixelOf({-0.8f, -3.8f}));
    const glm::ivec3 nearTopRight = At(image, PixelOf({2.8f, -0.2f}));
    EXPECT_GT(nearBottomLeft.r, 200);
    EXPECT_LT(nearBottomLeft.g, 40);
    EXPECT_GT(nearTopRight.r + nearTopRight.g + nearTopRight.b, 3 * 200);
}

TEST_F(PixelTest, CustomShaderReadsUnclampedVertexColoursAndTheSecondUvSet) {
    // Codes of 0, 1 and 2 in the vertex colour, as the jigsaw pieces carry their edges.
    auto shader = Shader::Create("Codes", R"(
in vec4 vColor;
in vec2 vUV0;
in vec2 vUV1;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.r / 2.0, vColor.g / 2.0, vUV1.x, 1.0);
}
)");
    auto& piece = GameObject::Create("Piece");
    piece.transform().SetLocalScale({4, 4, 1});
    auto mesh = Mesh::Quad();
    mesh->colors.assign(4, Color(2, 1, 0, 0));
    mesh->uv2 = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    piece.AddComponent<MeshFilter>().SetSharedMesh(mesh);
    piece.AddComponent<MeshRenderer>().SetSharedMaterial(Material::Create("Piece", shader));

    const Image image = Draw();
    const glm::ivec3 left = At(image, PixelOf({-1.5f, 0}));
    const glm::ivec3 right = At(image, PixelOf({1.5f, 0}));
    EXPECT_NEAR(left.r, 255, 2);
    EXPECT_NEAR(left.g, 128, 2);
    EXPECT_LT(left.b, 64);    // second uv set near 0.125 on the left
    EXPECT_GT(right.b, 190);  // and near 0.875 on the right
}

TEST_F(PixelTest, OverlayCanvasDrawsOverTheWorldAndTextTakesItsTagColour) {
    Square({0, 0, 0}, Colors::blue).transform().SetLocalScale({10, 20, 1});
    auto& canvasObject = GameObject::Create("Canvas");
    canvasObject.AddComponent<ui::Canvas>();
    // A white panel over the lower half of the reference screen.
    auto& panel = ui::RectTransform::Create("Panel", &canvasObject.transform());
    panel.SetAnchors({0, 0}, {1, 0.5f});
    panel.SetSizeDelta({0, 0});
    panel.gameObject().AddComponent<ui::Image>().color = {1, 1, 1, 1};
    // A big red "I" on the upper half.
    auto& label = ui::RectTransform::Create("Label", &canvasObject.transform());
    label.SetAnchors({0, 0.5f}, {1, 1});
    label.SetSizeDelta({0, 0});
    auto& text = label.gameObject().AddComponent<ui::Text>();
    text.fontSize = 400;
    text.alignment = TextAnchor::MiddleCenter;
    text.SetText("<color=#ff0000>I</color>");

    const Image image = Draw();
    ExpectNear(At(image, {45, 40}), {255, 255, 255});
    int red = 0;
    for (int y = 80; y < 160; ++y)
        for (int x = 0; x < 90; ++x) {
            const glm::ivec3 p = At(image, {x, y});
            if (p.r > 200 && p.g < 60 && p.b < 60) ++red;
        }
    EXPECT_GT(red, 20) << "the tagged letter is drawn in red over the blue world";
}

TEST_F(PixelTest, CaptureWritesTheFrameTopRowFirst) {
    Square({0, 4.5f, 0}, Colors::red).transform().SetLocalScale({20, 1, 1});  // a red band at the top
    const std::string path = (std::filesystem::temp_directory_path() / "quobble_capture_test.png").string();
    std::filesystem::remove(path);
    ASSERT_TRUE(CaptureScreenshot(path));
    harness.Frame();
    const Image png = LoadImageFile(path);
    ASSERT_EQ(png.width, 90);
    ASSERT_EQ(png.height, 160);
    EXPECT_EQ(png.At(45, 2)[0], 255);    // top rows red
    EXPECT_EQ(png.At(45, 157)[0], 0);    // bottom rows black

    ASSERT_TRUE(CaptureScreenshot(path, 3));
    harness.Frame();
    const Image big = LoadImageFile(path);
    EXPECT_EQ(big.width, 270);
    EXPECT_EQ(big.height, 480);
    EXPECT_EQ(big.At(135, 6)[0], 255);
    std::filesystem::remove(path);
}

// Pictures go to the GPU a band of rows at a time, turned bottom-up for GL. A picture wide enough to
// take several bands shows every row in its place, in colour and as coverage only (the glyph
// atlas's kind, drawn white at its coverage); then a block of rows across band edges changes and
// only those rows are sent again.
TEST_F(PixelTest, APictureOfManyRowBandsShowsEveryRowInPlaceAndAChangedBlockFollows) {
    constexpr int kWide = 2048, kTall = 160;  // 8 KB rows: several bands over the window's 160 rows
    struct Case {
        const char* name;
        int channels;
        std::function<glm::ivec3(int row, int value)> shown;
    };
    const Case cases[] = {
        {"colour", 4, [](int, int v) { return glm::ivec3{v, 0, 255 - v}; }},
        {"coverage", 1, [](int, int v) { return glm::ivec3{v, v, v}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rowsOf = [&](int height, const std::function<int(int)>& value) {
            Image image;
            image.width = kWide;
            image.height = height;
            image.channels = c.channels;
            image.pixels.resize(image.rowBytes() * height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < kWide; ++x) {
                    uint8_t* p = image.At(x, y);
                    const int v = value(y);
                    if (c.channels == 1) {
                        p[0] = static_cast<uint8_t>(v);
                    } else {
                        p[0] = static_cast<uint8_t>(v), p[1] = 0, p[2] = static_cast<uint8_t>(255 - v), p[3] = 255;
                    }
                }
            return image;
        };
        auto texture = Texture::FromImage(rowsOf(kTall, [](int y) { return y; }));
        texture->filterMode = FilterMode::Point;
        texture->mipmaps = false;
        auto& object = GameObject::Create("Rows");
        auto& sprite = object.AddComponent<SpriteRenderer>();
        sprite.sprite = Sprite::Create(texture, 16.0f);  // a texel a pixel, the picture as tall as the window

        const auto expectRows = [&](const std::function<int(int)>& value) {
            const Image image = Draw();
            for (int row = 0; row < kTall; ++row) {
                SCOPED_TRACE("picture row " + std::to_string(row));
                ExpectNear(At(image, {45, kTall - 1 - row}), c.shown(row, value(row)), 1);
            }
        };
        expectRows([](int y) { return y; });
        const auto changed = [](int y) { return y >= 50 && y < 110 ? 255 - y : y; };
        texture->SetPixels(0, 50, rowsOf(60, [](int y) { return 255 - (50 + y); }));
        EXPECT_EQ(texture->dirtyFirstRow(), 50);
        EXPECT_EQ(texture->dirtyLastRow(), 110);
        expectRows(changed);
        DestroyImmediate(object);
    }
}

// The same shaders as GLSL ES 3.00, as a phone runs them.
class GlesPixelTest : public PixelTest {
protected:
    static void SetUpTestSuite() { Open(true); }
};

// An unchanged frame is left on screen rather than drawn again; any change to geometry, colour,
// material or texture pixels draws it, and reading the screen still gives the frame.
TEST_F(PixelTest, AnUnchangedFrameIsNotDrawnAgainAndEveryKindOfChangeIs) {
    SpriteRenderer& square = Square({0, 0, 0}, Colors::red);
    Image picture;
    picture.width = picture.height = 1;
    picture.pixels = {0, 0, 255, 255};
    auto texture = Texture::FromImage(picture);
    auto material = Material::Create("Tinted");
    material->mainTexture = texture;
    SpriteRenderer& other = Square({2, 0, 0}, Colors::white);
    other.sprite = Sprite::Create(texture, 1.0f);
    other.SetSharedMaterial(material);
    RenderSystem& render = *RenderSystem::Instance();
    Draw();
    EXPECT_TRUE(render.drewLastFrame());
    const Image still = Draw();
    EXPECT_FALSE(render.drewLastFrame());
    ExpectNear(At(still, PixelOf({0, 0})), {255, 0, 0});
    ExpectNear(At(still, PixelOf({2, 0})), {0, 0, 255});

    struct Case {
        const char* name;
        std::function<void()> change;
        glm::vec2 where;
        glm::ivec3 rgb;
    };
    const Case cases[] = {
        {"moved", [&] { square.transform().SetPosition({0, 1, 0}); }, {0, 1}, {255, 0, 0}},
        {"vertex colour", [&] { square.color = Colors::green; }, {0, 1}, {0, 255, 0}},
        {"material colour", [&] { material->color = {0, 1, 1, 1}; }, {2, 0}, {0, 0, 255}},
        {"texture pixels", [&] {
             Image red = picture;
             red.pixels = {255, 0, 0, 255};
             texture->SetImage(red);
         }, {2, 0}, {0, 0, 0}},
        {"redraw asked", [&] { render.Redraw(); }, {2, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        const Image image = Draw();
        EXPECT_TRUE(render.drewLastFrame());
        ExpectNear(At(image, PixelOf(c.where)), c.rgb);
        Draw();
        EXPECT_FALSE(render.drewLastFrame());
    }
}

// A frame that differs from the one before in a part is redrawn in that part only, and shows
// exactly what the whole frame drawn anew shows: the old place of what moved is cleared, what lies
// under or over a change is drawn again in its order.
TEST_F(PixelTest, AFrameRedrawnWhereItChangedShowsWhatTheWholeFrameDrawnAgainShows) {
    camera->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    SpriteRenderer& low = Square({-2, -3, 0}, Colors::red);
    SpriteRenderer& faded = Square({1, 2, 0}, {0, 1, 0, 0.5f}, 1);
    SpriteRenderer& high = Square({1.5f, 2.5f, 0}, Colors::blue, 2);
    auto texture = Texture::FromImage([] {
        Image picture;
        picture.width = picture.height = 1;
        picture.pixels = {255, 255, 255, 255};
        return picture;
    }());
    SpriteRenderer& pictured = Square({-1, 3, 0}, {1, 1, 1, 1}, 3);
    pictured.sprite = Sprite::Create(texture, 1.0f);
    RenderSystem& render = *RenderSystem::Instance();
    ASSERT_TRUE(render.backend().keepsFrame());
    Draw();
    const int64_t whole = 90 * 160;

    struct Case {
        const char* name;
        std::function<void()> change;
        bool inAPart;  // the change is small: well under a quarter of the screen is drawn again
    };
    const Case cases[] = {
        {"moved", [&] { low.transform().SetPosition({-1.5f, -2.5f, 0}); }, true},
        {"turned", [&] { low.transform().SetEulerAngles({0, 0, 30}); }, true},
        {"recoloured under another", [&] { faded.color = {1, 1, 0, 0.5f}; }, true},
        {"moved over another", [&] { high.transform().SetPosition({1.2f, 2.1f, 0}); }, true},
        {"put under another", [&] { high.sortingOrder = 0; }, true},
        {"texture pixels", [&] {
             Image green;
             green.width = green.height = 1;
             green.pixels = {0, 255, 0, 255};
             texture->SetImage(green);
         }, true},
        {"hidden", [&] { faded.SetEnabled(false); }, false},
        {"shown", [&] { faded.SetEnabled(true); }, false},
        {"camera moved", [&] { camera->transform().SetPosition({0.5f, 0, -10}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        const Image partial = Draw();
        EXPECT_TRUE(render.drewLastFrame());
        const int64_t redrawn = render.lastFrameStats().redrawnPixels;
        EXPECT_GT(redrawn, 0);
        if (c.inAPart) EXPECT_LT(redrawn, whole / 4);
        render.Redraw();
        const Image full = Draw();
        EXPECT_EQ(render.lastFrameStats().redrawnPixels, whole);
        ASSERT_EQ(partial.pixels.size(), full.pixels.size());
        EXPECT_TRUE(partial.pixels == full.pixels);
    }
}

// A window nobody sees draws nothing; once shown again it draws even an unchanged frame.
TEST_F(PixelTest, NotDrawingSkipsTheFrameAndDrawsTheNextShownOne) {
    Square({0, 0, 0}, Colors::red);
    RenderSystem& render = *RenderSystem::Instance();
    Draw();
    render.SetDrawing(false);
    harness.Frame();
    EXPECT_FALSE(render.drewLastFrame());
    render.SetDrawing(true);
    harness.Frame();
    EXPECT_TRUE(render.drewLastFrame());
}

// Pixels read from a file go once uploaded (a made picture keeps its own); when a new context needs
// them again they come back from the file.
TEST_F(PixelTest, APictureFromAFileLetsItsPixelsGoOnceDrawnAndReadsThemAgainForANewContext) {
    Image picture;
    picture.width = 2;
    picture.height = 1;
    picture.pixels = {255, 0, 0, 255, 0, 255, 0, 255};
    const std::string path = (std::filesystem::path(testing::TempDir()) / "quobble-two-texels.png").string();
    ASSERT_TRUE(WritePng(path, picture));
    auto texture = Texture::Load(path);
    ASSERT_TRUE(texture);
    texture->filterMode = FilterMode::Point;
    auto made = Texture::FromImage(picture);
    made->filterMode = FilterMode::Point;
    auto& fromFile = GameObject::Create("FromFile").AddComponent<SpriteRenderer>();
    fromFile.sprite = Sprite::Create(texture, 0.5f);  // two world units a texel
    fromFile.transform().SetPosition({0, 2, 0});
    auto& fromImage = GameObject::Create("Made").AddComponent<SpriteRenderer>();
    fromImage.sprite = Sprite::Create(made, 0.5f);
    fromImage.transform().SetPosition({0, -2, 0});

    const auto expectTwoTexels = [&](const Image& image) {
        ExpectNear(At(image, PixelOf({-1, 2})), {255, 0, 0});
        ExpectNear(At(image, PixelOf({1, 2})), {0, 255, 0});
        ExpectNear(At(image, PixelOf({-1, -2})), {255, 0, 0});
        ExpectNear(At(image, PixelOf({1, -2})), {0, 255, 0});
    };
    expectTwoTexels(Draw());
    EXPECT_TRUE(texture->pixelsReleased());
    EXPECT_EQ(texture->image().pixels.capacity(), 0u) << "the memory itself goes, not only the pixels";
    EXPECT_EQ(texture->width(), 2);
    EXPECT_EQ(texture->height(), 1);
    EXPECT_FALSE(made->pixelsReleased());
    EXPECT_EQ(made->image().pixels, picture.pixels);

    TearDownTestSuite();
    Open(false);
    ASSERT_TRUE(ready);
    expectTwoTexels(Draw());
    EXPECT_TRUE(texture->pixelsReleased());
    std::filesystem::remove(path);
}

// Materials that share a program take turns in one frame: each batch draws with its own colour,
// vector and blending, not with what the batch before left set; and so again in a new context.
TEST_F(PixelTest, BatchesOfOneProgramEachDrawWithTheirOwnUniformsAndBlendingInEveryContext) {
    auto shader = Shader::Create("Tint", R"(
uniform vec4 uTint;
out vec4 fragColor;
void main() {
    fragColor = uTint;
}
)");
    auto red = Material::Create("Red", shader);
    red->SetColor("uTint", Colors::red);
    auto green = Material::Create("Green", shader);
    green->SetColor("uTint", Colors::green);
    auto blue = Material::Create("Blue");
    blue->color = Colors::blue;
    auto additive = Material::Create("Additive");
    additive->additive = true;
    int order = 0;
    const auto square = [&](glm::vec2 at, Color color, const MaterialPtr& material) {
        SpriteRenderer& sr = Square({at.x, at.y, 0}, color, order++);
        if (material) sr.SetSharedMaterial(material);
    };
    // In draw order: red, green, red again; blue, the default white, blue again; a red square,
    // an additive green one, then half-transparent white over the red square.
    square({-2, 3}, Colors::white, red);
    square({0, 3}, Colors::white, green);
    square({2, 3}, Colors::white, red);
    square({-2, 0}, Colors::white, blue);
    square({0, 0}, Colors::white, nullptr);
    square({2, 0}, Colors::white, blue);
    square({0, -3}, Colors::red, nullptr);
    square({-2, -3}, Colors::green, additive);
    square({0, -3}, {1, 1, 1, 0.5f}, nullptr);

    struct Case {
        glm::vec2 world;
        glm::ivec3 rgb;
    } cases[] = {
        {{-2, 3}, {255, 0, 0}},    {{0, 3}, {0, 255, 0}},   {{2, 3}, {255, 0, 0}},
        {{-2, 0}, {0, 0, 255}},    {{0, 0}, {255, 255, 255}}, {{2, 0}, {0, 0, 255}},
        {{-2, -3}, {0, 255, 0}},   {{0, -3}, {255, 128, 128}},
    };
    for (const bool newContext : {false, true}) {
        if (newContext) {
            TearDownTestSuite();
            Open(false);
            ASSERT_TRUE(ready);
        }
        const Image image = Draw();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (newContext ? "new context, " : "") << "world " << c.world.x << ", " << c.world.y);
            ExpectNear(At(image, PixelOf(c.world)), c.rgb);
        }
    }
    EXPECT_EQ(harness.log().Count(LogLevel::Error), 0);
}

TEST_F(GlesPixelTest, SpritesAndCustomShadersDrawOnOpenGlEs) {
    auto shader = Shader::Create("Half", R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.r / 2.0, 0.0, 0.0, 1.0);
}
)");
    auto& custom = GameObject::Create("Custom");
    custom.transform().SetPosition({-1.5f, 0, 0});
    auto mesh = Mesh::Quad();
    mesh->colors.assign(4, Color(2, 0, 0, 1));
    custom.AddComponent<MeshFilter>().SetSharedMesh(mesh);
    custom.AddComponent<MeshRenderer>().SetSharedMaterial(Material::Create("Half", shader));
    Square({1.5f, 0, 0}, Colors::green);
    const Image image = Draw();
    ExpectNear(At(image, PixelOf({-1.5f, 0})), {255, 0, 0});
    ExpectNear(At(image, PixelOf({1.5f, 0})), {0, 255, 0});
    EXPECT_EQ(harness.log().Count(LogLevel::Error), 0);
}

}  // namespace

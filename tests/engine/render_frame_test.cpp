/*
 * Checks what a rendered frame contains and where UI rectangles land, without a GPU. The fixture
 * installs a null renderer and a camera; tests add sprites, texts or canvases, then either run a
 * frame and read its statistics or call the layout and fill code directly. Screen size is global
 * state that the fixture restores after each test. The last test swaps in a backend that records
 * the bar colour it is handed.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// The null renderer builds the whole frame on the CPU; its stats show the batching.
struct FrameTest : ::testing::Test {
    // Declared before the renderer, so it is built first and destroyed last.
    testing_support::Harness harness;
    std::unique_ptr<RenderSystem> renderer = RenderSystem::CreateNull();
    Camera* camera = nullptr;
    FrameTest() {
        renderer->Install();
        camera = &GameObject::Create("Main Camera").AddComponent<Camera>();
        camera->transform().SetPosition({0, 0, -10});
    }
    // The screen size is static and outlives the fixture, so a test that changed it would
    // otherwise pass its size on to the next one.
    ~FrameTest() override {
        Screen::width = 1080;
        Screen::height = 1920;
    }
    // Runs a whole harness frame first, so the numbers cover everything created or changed since
    // the last call. Read them before drawing again.
    const RenderStats& Draw() {
        harness.Frame();
        return renderer->lastFrameStats();
    }
    static SpriteRenderer& Sprite(MaterialPtr material, int order = 0, float z = 0) {
        // One sprite serves all calls, so every object has the same texture and only material,
        // order and depth can split a batch.
        static const SpritePtr sprite = Sprite::Create(Texture::White());
        auto& sr = GameObject::Create("Sprite").AddComponent<SpriteRenderer>();
        sr.sprite = sprite;
        sr.SetSharedMaterial(std::move(material));
        sr.sortingOrder = order;
        sr.transform().SetPosition({0, 0, z});
        return sr;
    }
};

TEST_F(FrameTest, DrawsBatchByMaterialWhereTheSortAllowsIt) {
    const MaterialPtr a = Material::Create("A"), b = Material::Create("B");
    struct Case {
        const char* name;
        std::vector<std::tuple<MaterialPtr, int, float>> sprites;  // material, order, depth
        // Five sprites a, b, a, b, a with equal keys can be regrouped into one draw for a and one
        // for b. Orders 0, 1, 2 fix the sequence a, b, a, and so do depths 3, 2, 1, leaving no
        // neighbours to merge: three draws.
        int drawCalls;
    } cases[] = {
        {"interleaved materials at one order and depth", {{a, 0, 0}, {b, 0, 0}, {a, 0, 0}, {b, 0, 0}, {a, 0, 0}}, 2},
        {"orders force the interleaving", {{a, 0, 0}, {b, 1, 0}, {a, 2, 0}}, 3},
        {"depth sorts before materials", {{a, 0, 3}, {b, 0, 2}, {a, 0, 1}}, 3},
        {"one material", {{a, 0, 3}, {a, 5, 2}, {a, -1, 1}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's objects go, the camera among them, so a new one has to be made and
        // the fixture's pointer set again before drawing.
        Engine::Instance().Reset();
        camera = &GameObject::Create("Main Camera").AddComponent<Camera>();
        camera->transform().SetPosition({0, 0, -10});
        for (const auto& [m, order, z] : c.sprites) Sprite(m, order, z);
        const RenderStats& stats = Draw();
        EXPECT_EQ(stats.drawCalls, c.drawCalls);
        // Each sprite is a quad of two triangles; merging draws must not lose any.
        EXPECT_EQ(stats.triangles, 2 * static_cast<int>(c.sprites.size()));
    }
}

TEST_F(FrameTest, SkipsWhatIsHiddenAndWhatTheCameraCulls) {
    Sprite(nullptr);
    Sprite(nullptr).gameObject().SetActive(false);
    Sprite(nullptr).SetEnabled(false);
    auto& otherLayer = Sprite(nullptr);
    otherLayer.gameObject().layer = 5;
    // Two sprites remain visible, the plain one and the one on layer 5, since the camera still
    // draws that layer.
    EXPECT_EQ(Draw().triangles, 4);
    // Clears bit 5 and keeps the others, so only the sprite on layer 5 drops out.
    camera->cullingMask = ~(1u << 5);
    EXPECT_EQ(Draw().triangles, 2);
}

TEST_F(FrameTest, TextsOfOneFontShareOneDrawOverTheWorld) {
    Sprite(nullptr);
    auto& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<ui::Canvas>();
    for (int i = 0; i < 5; ++i) {
        auto& rt = ui::RectTransform::Create("Text", &canvas.transform());
        rt.SetSizeDelta({600, 100});
        // "Level 0" to "Level 4": different strings, but they share a font and so can share a
        // draw.
        rt.gameObject().AddComponent<ui::Text>().SetText("Level " + std::to_string(i));
    }
    const RenderStats& stats = Draw();
    EXPECT_EQ(stats.passes, 2);     // the camera, then the overlay
    EXPECT_EQ(stats.drawCalls, 2);  // the sprite, then every glyph
    EXPECT_EQ(stats.triangles, 2 + 5 * 6 * 2);  // six visible glyphs each, the space draws nothing
}

TEST_F(FrameTest, RectTransformsFollowTheScreenKeepingTheirAnchoring) {
    Screen::width = 540;
    Screen::height = 960;
    auto& canvasObject = GameObject::Create("Canvas");
    auto& canvas = canvasObject.AddComponent<ui::Canvas>();
    // 200 x 100 canvas units in the top-right corner, 10 units in from both edges.
    auto& badge = ui::RectTransform::Create("Badge", &canvasObject.transform());
    // Anchors and pivot all sit at the top-right corner, so the anchored position is the offset
    // from the canvas corner to the badge's own corner.
    badge.SetAnchors({1, 1}, {1, 1});
    badge.SetPivot({1, 1});
    badge.SetSizeDelta({200, 100});
    badge.SetAnchoredPosition({-10, -10});
    // A bar stretched along the bottom, 50 units high.
    auto& bar = ui::RectTransform::Create("Bar", &canvasObject.transform());
    bar.SetAnchors({0, 0}, {1, 0});
    bar.SetPivot({0.5f, 0});
    // The size is added to the span between the anchors: 0 keeps the full canvas width, while in y
    // the anchors coincide and 50 is the whole height.
    bar.SetSizeDelta({0, 50});

    struct Case {
        int width, height;
        // In screen pixels. At 540 x 960 a canvas unit is half a pixel: the badge's right edge is
        // 540 - 5 = 535 and its left edge 535 - 100 = 435, and the bar is 25 high.
        glm::vec2 badgeMin, badgeMax, barMax;
    } cases[] = {
        {540, 960, {435, 905}, {535, 955}, {540, 25}},
        {1080, 1920, {870, 1810}, {1070, 1910}, {1080, 50}},
    };
    for (const Case& c : cases) {
        Screen::width = c.width;
        Screen::height = c.height;
        // No frame runs in this test, so the layout is brought up to date by hand after each size
        // change.
        canvas.UpdateLayout();
        // Corner 0 is the bottom left and corner 2 the top right.
        const auto corners = badge.GetWorldCorners();  // world space of an overlay: screen pixels
        EXPECT_NEAR(corners[0].x, c.badgeMin.x, 1e-3f);
        EXPECT_NEAR(corners[0].y, c.badgeMin.y, 1e-3f);
        EXPECT_NEAR(corners[2].x, c.badgeMax.x, 1e-3f);
        EXPECT_NEAR(corners[2].y, c.badgeMax.y, 1e-3f);
        // The offset stays in canvas units whatever the screen size; only the world corners scale.
        EXPECT_NEAR(badge.anchoredPosition().x, -10, 1e-3f);
        const auto barCorners = bar.GetWorldCorners();
        EXPECT_NEAR(barCorners[2].x, c.barMax.x, 1e-3f);
        EXPECT_NEAR(barCorners[2].y, c.barMax.y, 1e-3f);
    }
}

TEST_F(FrameTest, CameraCanvasCoversTheCameraView) {
    camera->orthographicSize = 960;  // one world unit per reference pixel, as the home screen has it
    camera->transform().SetPosition({100, 50, -10});
    auto& canvasObject = GameObject::Create("Canvas");
    auto& canvas = canvasObject.AddComponent<ui::Canvas>();
    canvas.renderMode = ui::Canvas::RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = camera;
    auto& full = ui::RectTransform::Create("Full", &canvasObject.transform());
    full.Stretch();
    canvas.UpdateLayout();
    const auto corners = full.GetWorldCorners();
    // Half the view is 960 high and 960 * 1080 / 1920 = 540 wide, centred on the camera at (100,
    // 50).
    EXPECT_NEAR(corners[0].x, 100 - 540, 1e-2f);
    EXPECT_NEAR(corners[0].y, 50 - 960, 1e-2f);
    EXPECT_NEAR(corners[2].x, 100 + 540, 1e-2f);
    EXPECT_NEAR(corners[0].z, 0, 1e-3f);  // planeDistance 10 in front of the camera
    // Pixel (5, 5) maps to about (-435, -905), just inside the bottom-left corner at (-440, -910).
    EXPECT_TRUE(full.ContainsScreenPoint({5, 5}, camera));
}

TEST_F(FrameTest, FilledImagesCoverTheirShareOfTheRectangle) {
    // There is no canvas above it: the rectangle is 200 x 200 around the origin, so its vertices
    // stay within 100 of it.
    auto& rt = ui::RectTransform::Create("Clock");
    rt.SetSizeDelta({200, 200});
    auto& image = rt.gameObject().AddComponent<ui::Image>();
    image.type = ui::Image::Type::Filled;
    struct Case {
        ui::Image::FillMethod method;
        bool clockwise;
        float amount;
    } cases[] = {
        {ui::Image::FillMethod::Horizontal, true, 0.3f},   {ui::Image::FillMethod::Vertical, true, 0.75f},
        {ui::Image::FillMethod::Radial360, true, 0.125f},  {ui::Image::FillMethod::Radial360, true, 0.375f},
        {ui::Image::FillMethod::Radial360, false, 0.625f}, {ui::Image::FillMethod::Radial360, true, 1.0f},
        {ui::Image::FillMethod::Radial360, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        image.fillMethod = c.method;
        image.fillClockwise = c.clockwise;
        image.fillAmount = c.amount;
        DrawList list;
        // Populate is called between BeginUnit and EndUnit, without a canvas or a frame.
        list.BeginUnit({});
        image.Populate(list);
        list.EndUnit();
        // On a square, a sweep that ends on a corner or an edge's middle covers its share exactly.
        float area = 0;
        const auto& v = list.vertices();
        const auto& idx = list.indices();
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            const glm::vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, d = v[idx[t + 2]].position;
            // Half the cross product of two edges, made positive so that winding does not matter.
            // Overlapping triangles would count twice and push the sum over the expected share.
            area += 0.5f * std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y));
        }
        // An eighth of a turn, for example, must cover 0.125 * 40000 = 5000.
        EXPECT_NEAR(area, c.amount * 200 * 200, 1.0f);
        // The sum alone would not notice geometry of the right size in the wrong place.
        for (const Vertex& vertex : v) EXPECT_LE(std::max(std::abs(vertex.position.x), std::abs(vertex.position.y)), 100.001f);
    }
}

}  // namespace

namespace {

// Keeps what the frame asks the GPU to fill the window's bars with.
struct BarRecorder : RenderBackend {
    void DrawFrame(const FrameData& frame) override { bar = frame.barColor; }
    // Starts at a grey that neither check expects, so a frame that never reached the backend
    // cannot pass.
    Color bar{0.5f, 0.5f, 0.5f, 0.5f};
};

TEST(LetterboxBars, AreFilledWithTheFirstClearingCamerasBackgroundNotBlack) {
    testing_support::Harness harness;
    auto recorder = std::make_unique<BarRecorder>();
    // Taken before the pointer is moved away; the renderer then owns the recorder, which stays at
    // the same address.
    BarRecorder& bars = *recorder;
    RenderSystem renderer(std::move(recorder));
    renderer.Install();
    auto& overlay = GameObject::Create("Overlay").AddComponent<Camera>();
    // This camera is created first and has depth -1, but it clears nothing, so its background must
    // not be the one chosen.
    overlay.clearFlags = Camera::ClearFlags::Nothing;
    overlay.depth = -1;
    auto& sky = GameObject::Create("Main Camera").AddComponent<Camera>();
    sky.backgroundColor = {0.3f, 0.6f, 0.9f, 0.0f};
    harness.Frame();
    EXPECT_EQ(bars.bar, Color(0.3f, 0.6f, 0.9f, 1.0f)) << "opaque, whatever the camera's alpha";

    sky.clearFlags = Camera::ClearFlags::Nothing;
    harness.Frame();
    EXPECT_EQ(bars.bar, Colors::black) << "no camera clears: black as before";
}

}  // namespace

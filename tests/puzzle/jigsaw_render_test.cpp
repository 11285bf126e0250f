#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RawImage.h"
#include "puzzle/BoardFixture.h"

using puzzle_test::BoardFixture;

namespace {

class JigsawRender : public BoardFixture {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::PlatformOptions options;
        options.vsync = false;
        options.audio = false;
        ready = engine::Platform::Instance().Init(options);
    }
    static void TearDownTestSuite() { engine::Platform::Instance().Shutdown(); }
    void SetUp() override {
        BoardFixture::SetUp();
        ASSERT_TRUE(ready) << "no OpenGL context (SDL_VIDEODRIVER=offscreen needs Mesa's EGL)";
    }

    engine::Image Draw() {
        h_.Frame();
        return engine::RenderSystem::Instance()->ReadLastFrame();
    }
    // The board's rectangle in screen pixels: min and max corner.
    std::pair<glm::ivec2, glm::ivec2> BoardPixels() {
        const auto corners = Generator().helpImage->GetWorldCorners();
        const engine::Camera& camera = *engine::Camera::main();
        const glm::vec2 low(camera.WorldToScreenPoint(corners[0])), high(camera.WorldToScreenPoint(corners[2]));
        return {glm::ivec2(glm::ceil(low)), glm::ivec2(glm::floor(high))};
    }

    static inline bool ready = false;
};

// Every piece placed: the board shows its picture exactly as the undimmed background does, with
// no seam, gap or shifted cell anywhere.
TEST_F(JigsawRender, PlacedPiecesShowExactlyTheBoardsPicture) {
    UseBoards({{6, 4}});
    definition_->ArtData.Locations[0].Texture = "boards/sunny_bay.png";
    definition_->ArtData.Locations[0].BoardTextureOffset = {0.0f, 0.25f};
    Progress(24, 24);  // the last board, full
    Open();
    const engine::Image pieces = Draw();
    board_->backgroundImage->color = engine::Colors::white;
    Generator().piecesParent->gameObject().SetActive(false);
    const engine::Image picture = Draw();

    const auto [low, high] = BoardPixels();
    ASSERT_GT(high.x - low.x, 200);
    ASSERT_GT(high.y - low.y, 100);
    int differing = 0, worst = 0;
    // One pixel in from the board's border, where the picture meets the frame.
    for (int y = low.y + 1; y < high.y - 1; ++y)
        for (int x = low.x + 1; x < high.x - 1; ++x) {
            const uint8_t* a = pieces.At(x, pieces.height - 1 - y);
            const uint8_t* b = picture.At(x, picture.height - 1 - y);
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a[c] - b[c]));
            worst = std::max(worst, d);
            differing += d > 2;
        }
    EXPECT_EQ(differing, 0) << "worst difference " << worst;
}

}  // namespace

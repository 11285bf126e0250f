/*
 * Checks how the stage, the banner and the outline take their look from the game's data. For the
 * stage tests, SetUp opens a build and leaves it open, so that a test can choose definition and
 * board first. EndBuild then wakes StagesController, which dresses camera, sun and materials for
 * the current board, and later LoadStage calls change the dressing directly. The outline test
 * needs no stage and runs on a harness of its own.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/DefinitionLoader.h"

#include "core/GameDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "persistence/Storage.h"
#include "playfield/AvionUI.h"
#include "playfield/OutlineMaterialColorize.h"
#include "playfield/PlayfieldTestFixture.h"
#include "playfield/StagesController.h"

namespace quobble {
namespace {

// Each location carries its index in one part of each value, so a mix-up of locations shows.
// Location 2 has a sky of (0.2, 0.5, 0.9), walls of (0.2, 0.2, 0.3), obstacles of (0.7, 0.6, 0.2)
// and its sun at x = 2.
std::shared_ptr<GameDefinition> ThreeLocations() {
    auto definition = std::make_shared<GameDefinition>();
    for (int i = 0; i < 3; ++i) {
        LocationArtData art;
        art.SkyColor = {0.1f * i, 0.5f, 0.9f, 1.0f};
        art.WallsColor = {0.2f, 0.1f * i, 0.3f, 1.0f};
        art.ObstaclesColor = {0.7f, 0.6f, 0.1f * i, 1.0f};
        art.SunName = "TestSun" + std::to_string(i);
        art.SunPos = {1.0f * i, 6.0f, 5.0f};
        definition->ArtData.Locations.push_back(art);
    }
    return definition;
}

class StageArtTest : public playfield_fixtures::PlayfieldTest {
protected:
    void SetUp() override {
        PlayfieldTest::SetUp();
        // Only the sun of location 2 gets a sprite. The names TestSun0 and TestSun1 lead to
        // nothing, which the tests use for the case of a missing sun.
        engine::Sprite::Register("Suns/TestSun2", engine::Sprite::Create(engine::Texture::White()));
        // The build is closed by the test itself. Closing it here would wake the controller before
        // the test has set its definition and board.
        engine::Engine::Instance().BeginBuild();
        cam_ = &engine::GameObject::Create("Main Camera").AddComponent<engine::Camera>();
        sun_ = &engine::GameObject::Create("Sun").AddComponent<engine::SpriteRenderer>();
        stages_ = &engine::GameObject::Create("Stage").AddComponent<StagesController>();
        stages_->cam = cam_;
        stages_->sun = sun_;
        stages_->background = engine::Material::Create();
        stages_->wallsMat = engine::Material::Create();
        stages_->obstaclesMat = engine::Material::Create();
    }
    void TearDown() override {
        // The sprite registry is static and outlives the fixture, so a sprite left in it would be
        // found by later tests.
        engine::Sprite::ClearRegistry();
        PlayfieldTest::TearDown();
    }

    engine::Camera* cam_ = nullptr;
    engine::SpriteRenderer* sun_ = nullptr;
    StagesController* stages_ = nullptr;
};

// A content folder of a designer's own, with pictures the game's assets do not have.
TEST_F(StageArtTest, PicturesComeFromBesideTheContentFolder) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folder,
    // and the removal below clears what an earlier run may have left.
    const fs::path root = fs::temp_directory_path() / ("quobble-stage-art-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::copy(QUOBBLE_TEST_FIXTURES "/content/good", root, fs::copy_options::recursive);
    UseDefinition({.boards = {{2, 2}, {2, 2}}});
    // Fills the definition already in use instead of replacing it. An empty result means that
    // loading had nothing to report.
    ASSERT_TRUE(LoadGameDefinition(root / "data", *definition_).empty());
    engine::Engine::Instance().EndBuild();

    ASSERT_NE(stages_->background->mainTexture, nullptr);
    // A texture's name is the absolute path it was loaded from. The pictures lie next to the data
    // folder, under root, not inside it.
    EXPECT_EQ(fs::path(stages_->background->mainTexture->name()), fs::absolute(root / "boards/meadow.png"));
    ASSERT_NE(stages_->wallsMat->mainTexture, nullptr);
    EXPECT_EQ(fs::path(stages_->wallsMat->mainTexture->name()), fs::absolute(root / "textures/stone.png"));
    ASSERT_NE(sun_->sprite, nullptr);
    EXPECT_EQ(fs::path(sun_->sprite->texture->name()), fs::absolute(root / "suns/sun_warm.png"));
    fs::remove_all(root);
}

TEST_F(StageArtTest, TheCurrentBoardsLocationDressesTheField) {
    UseDefinition({.boards = {{2, 2}, {2, 2}, {3, 3}}});
    definition_->ArtData = ThreeLocations()->ArtData;
    // Must come before EndBuild, since the controller reads the current board when it wakes. The
    // board's number is also the index of its location.
    Game::Storage().BoardsStorage.CheatSetBoard(2);
    engine::Engine::Instance().EndBuild();

    const LocationArtData& art = definition_->ArtData.Locations[2];
    EXPECT_EQ(cam_->backgroundColor, art.SkyColor);
    EXPECT_EQ(stages_->wallsMat->color, art.WallsColor);
    EXPECT_EQ(stages_->obstaclesMat->color, art.ObstaclesColor);
    EXPECT_EQ(sun_->transform().position(), art.SunPos);
    EXPECT_NE(sun_->sprite, nullptr);

    // TestSun1 is not registered, so the sprite of location 2 is cleared instead of staying on,
    // while the colours still change.
    stages_->LoadStage(1);  // a location whose sun has no sprite shows none
    EXPECT_EQ(sun_->sprite, nullptr);
    EXPECT_EQ(cam_->backgroundColor, definition_->ArtData.Locations[1].SkyColor);
}

TEST_F(StageArtTest, WithoutTheHubsDefinitionItsOwnIsUsedAndAMissingStageChangesNothing) {
    stages_->gameDefinition = ThreeLocations();
    engine::Engine::Instance().EndBuild();  // board 0 of a fresh save
    EXPECT_EQ(cam_->backgroundColor, stages_->gameDefinition->ArtData.Locations[0].SkyColor);

    const engine::Color before = cam_->backgroundColor;
    // Three locations have the indexes 0 to 2, so 3 is the first one past the end. The stage keeps
    // its look and the log names the missing number.
    stages_->LoadStage(3);
    EXPECT_EQ(cam_->backgroundColor, before);
    EXPECT_TRUE(harness_.log().ContainsSubstring("no location art for stage 3"));
}

TEST_F(StageArtTest, TheBannerGreetsTheLevelsMode) {
    engine::Engine::Instance().EndBuild();
    const struct {
        GameMode mode;
        const char* text;
    } cases[] = {{GameMode::Lives, "Good Luck!"},
                 {GameMode::Challenge, "Challenge 1"},
                 {GameMode::Versus, "Challenge 1"},
                 {GameMode::Timer, "Timer ON!"}};
    for (const auto& c : cases) {
        Game::CurrentGame().LevelData.gamemode = c.mode;
        Game::CurrentGame().CurrentRound = 0;
        // Each case gets a banner and text of its own, so the text read below cannot be left over
        // from the case before.
        engine::GameObject& banner = engine::GameObject::Create("Banner");
        auto& text = banner.AddComponent<engine::TextMesh>();
        banner.AddComponent<AvionUI>().Content = &text;
        // The greeting is written in the banner's first frame, after Content has been set. Round 0
        // is shown as 1.
        harness_.Frame();
        EXPECT_EQ(text.text, c.text);
    }
}

TEST(OutlineMaterialColorizeTest, RunsThroughTheColoursOneASecond) {
    testing_support::Harness harness(0.25f);
    OutlineMaterialColorize& colorize = engine::GameObject::Create("Outline").AddComponent<OutlineMaterialColorize>();
    colorize.outline = engine::Material::Create();
    colorize.colors = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}};
    const struct {
        double time;
        // Three colours at a second each repeat after 3 s. Time 4.25 falls at 1.25, a quarter of
        // the way from red to green: (0.75, 0.25, 0). Time 5.5 falls at 2.5, halfway from green
        // back to the first colour, black: (0, 0.5, 0).
        engine::Color color;
    } cases[] = {{4.25, {0.75f, 0.25f, 0, 1}}, {5.5, {0, 0.5f, 0, 1}}, {0.0, {0, 0, 0, 1}}};
    for (const auto& c : cases) {
        engine::Time::time = c.time;
        colorize.UpdateColor();
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(colorize.outline->color[i], c.color[i], 1e-5f) << c.time;
    }
    // Refreshed on every fifth frame only.
    harness.Frame();  // the first frame refreshes
    const engine::Color shown = colorize.outline->color;
    // Frames two to four leave the colour alone although 0.75 s pass, and the fifth one changes
    // it.
    harness.Frames(3);
    EXPECT_EQ(colorize.outline->color, shown);
    harness.Frame();
    EXPECT_NE(colorize.outline->color, shown);
}

}  // namespace
}  // namespace quobble

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "content/DefinitionAsset.h"
#include "content/GameContent.h"
#include "content/home/HomeContent.h"
#include "content/play/ComboSkillContent.h"
#include "content/play/PlayContent.h"
#include "content/play/VersusContent.h"
#include "content/ui/ModeHud.h"
#include "content/ui/OfferContent.h"
#include "content/ui/TutorialContent.h"
#include "content/ui/UiContent.h"
#include "core/DefinitionLoader.h"
#include "core/Game.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "persistence/Storage.h"
#include "playfield/ComboSystem.h"
#include "support/GameFixture.h"
#include "support/Harness.h"
#include "ui/LoadingScreen.h"

namespace quobble {
namespace {

// Glyphs are drawn at whole pixel sizes, so a label that just fits its box on the reference screen
// can come out a little wider on another window and break onto a second line. Every one-line label
// of both scenes must stay on one line at the window sizes a player uses.
class LabelsAcrossWindowSizesTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        auto definition = std::make_shared<GameDefinition>();
        const auto problems = LoadGameDefinition(std::filesystem::path(QUOBBLE_ASSETS_DIR) / "data", *definition);
        ASSERT_TRUE(problems.empty()) << problems.front();
        SetDefinitionAsset(definition);
        Game::InitializeDefinition(definition);
        RegisterGameContent();
    }
    void TearDown() override {
        engine::Screen::width = 1080;
        engine::Screen::height = 1920;
        engine::Time::timeScale = 1;
        GameFixture::TearDown();
    }

    static std::string Label(engine::ui::Text& text) {
        std::string path = text.gameObject().name;
        for (engine::Transform* t = text.transform().parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
        return path + " \"" + text.text() + "\"";
    }
    // The line count of every label on screen at the given window size.
    std::map<std::string, int> LinesAt(int width, int height) {
        engine::Screen::width = width;
        engine::Screen::height = height;
        harness.Frame();  // the canvases take the new size
        std::map<std::string, int> lines;
        for (engine::ui::Text* text : engine::FindObjectsOfType<engine::ui::Text>())
            lines[Label(*text)] = text->Layout().lineCount;
        return lines;
    }
    void ExpectOneLineLabelsStayOnOneLine(const char* scene) {
        // Nothing moves between the sizes, so every label keeps its text.
        engine::Time::timeScale = 0;
        const std::map<std::string, int> reference = LinesAt(1080, 1920);
        ASSERT_FALSE(reference.empty());
        const struct { int width, height; } sizes[] = {{540, 960}, {506, 900}, {450, 800}, {405, 720}, {360, 640}, {700, 900}, {720, 1280}, {1440, 2560}};
        for (const auto& size : sizes)
            for (const auto& [label, lines] : LinesAt(size.width, size.height)) {
                const auto it = reference.find(label);
                if (it != reference.end() && it->second == 1)
                    EXPECT_EQ(lines, 1) << scene << " at " << size.width << "x" << size.height << ": " << label;
            }
        LinesAt(1080, 1920);
        engine::Time::timeScale = 1;
    }

    testing_support::Harness harness;
};

TEST_F(LabelsAcrossWindowSizesTest, HomeSceneWithTheConsentPopup) {
    harness.LoadScene(HomeSceneIndex);
    harness.Frames(30);
    ExpectOneLineLabelsStayOnOneLine("home");
}

TEST_F(LabelsAcrossWindowSizesTest, PlaySceneOfEveryMode) {
    // The first level of each mode, so every mode's HUD is looked at.
    harness.LoadScene(HomeSceneIndex);
    std::map<GameMode, int> firstOfMode;
    const auto& rows = Game::GameDefinition().LevelsData.dataArray;
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i) firstOfMode[rows[static_cast<size_t>(i)].gamemode] = i;
    for (const auto& [mode, level] : firstOfMode) {
        SCOPED_TRACE("level " + std::to_string(level));
        Game::Storage().ProgressStorage.CheatSetLevel(level);
        Game::LoadCurrentLevel();
        harness.Advance(4.0);
        ASSERT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), PlaySceneIndex);
        ExpectOneLineLabelsStayOnOneLine("play");
    }
}

TEST_F(LabelsAcrossWindowSizesTest, ComboCounterAtEveryValue) {
    harness.LoadScene(HomeSceneIndex);
    Game::LoadCurrentLevel();
    harness.Advance(4.0);
    auto* combo = engine::FindObjectOfType<ComboSystem>();
    ASSERT_NE(combo, nullptr);
    for (int raised = 0; raised < 5; ++raised) {
        SCOPED_TRACE("count-ups: " + std::to_string(raised));
        ExpectOneLineLabelsStayOnOneLine("play");
        combo->StartRoutine(combo->CoinsCheking(raised * 10, raised * 10 + 5));
        harness.Advance(2.0);  // the count-up ends by raising the counter
    }
}

}  // namespace
}  // namespace quobble

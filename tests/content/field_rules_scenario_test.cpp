#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "content/DefinitionAsset.h"
#include "content/GameContent.h"
#include "content/play/FieldRules.h"
#include "content/play/HudAreas.h"
#include "content/play/PlayContent.h"
#include "content/ui/UiContent.h"
#include "core/DefinitionLoader.h"
#include "core/Game.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "persistence/Storage.h"
#include "support/GameFixture.h"
#include "support/Harness.h"
#include "ui/LoadingScreen.h"

namespace quobble {
namespace {

LevelSetObject Entry(LevelSetObjectType type, glm::vec2 position, glm::vec2 scale = glm::vec2(1.0f), float degrees = 0) {
    return {type, glm::vec3(position, 0.0f), {0.0f, 0.0f, degrees}, glm::vec3(scale, 1.0f)};
}

// One set on the field: the ball resting on the floor, an open shot to a cup in mid-field, plus
// what the case adds; `ball` and `end` move those two.
LevelSet Fixture(std::vector<LevelSetObject> extra, glm::vec2 ball = {0.0f, -7.64f}, glm::vec2 end = {2.0f, -2.0f}) {
    LevelSet set;
    set.LevelSetObjects.push_back(Entry(LevelSetObjectType::Ball, ball));
    for (const LevelSetObject& e : extra) set.LevelSetObjects.push_back(e);
    set.LevelSetObjects.push_back(Entry(LevelSetObjectType::End, end));
    return set;
}

std::vector<std::string> Check(const LevelSet& set) {
    LevelsSetsContainer sets;
    sets.LevelSets.push_back(set);
    return CheckLevelSetsOnTheField(sets);
}

struct RuleCase {
    const char* name;
    LevelSet set;
    const char* problem;  // nullptr: none
};

TEST(FieldRulesTest, EachRuleFailsOnItsBrokenSetAndPassesTheSoundOnes) {
    testing_support::Harness harness;
    RegisterPlayContent();
    using T = LevelSetObjectType;
    const RuleCase cases[] = {
        {"open shot from the floor", Fixture({}), nullptr},
        // A shelf whose top is at y -2.8: the ball rests on it.
        {"ball on a ledge", Fixture({Entry(T::BasicCube, {0.0f, -3.0f}, {2.0f, 0.4f})}, {0.0f, -2.44f}), nullptr},
        {"ball starting in the air", Fixture({}, {0.0f, -5.0f}), "the ball is not at rest at its start (0, -5)"},
        {"ball starting on a slope", Fixture({Entry(T::BasicCube, {0.0f, -7.0f}, {3.0f, 0.3f}, 20.0f)}, {0.0f, -6.4f}),
         "the ball is not at rest"},
        {"ball starting under the skill button", Fixture({}, {-3.4f, -7.64f}),
         "entry 0: the Ball reaches into the HUD's skill button"},
        {"cube under the combo panel", Fixture({Entry(T::BasicCube, {-3.0f, 5.2f}, {1.0f, 1.0f})}),
         "entry 1: the BasicCube reaches into the HUD's combo panel"},
        {"goal half under the reset button", Fixture({}, {0.0f, -7.64f}, {3.5f, -5.8f}),
         "entry 1: the End reaches into the HUD's reset button"},
        // Level at rest it keeps below the top panel; turning, its ends sweep into it.
        {"windmill sweeping into the top panel", Fixture({Entry(T::SpinCubeRight, {0.0f, 5.6f}, {2.5f, 0.4f})}),
         "entry 1: the SpinCubeRight reaches into the HUD's top panel"},
        {"ring by the restart button", Fixture({Entry(T::Ring, {3.2f, 8.5f}, {0.8f, 0.8f})}),
         "entry 1: the Ring reaches into the HUD's restart button"},
        // A post just clear of the reset button makes a pocket with the corner ramp beneath it.
        {"pocket under the reset button", Fixture({Entry(T::BasicCube, {3.0f, -7.2f}, {0.3f, 1.6f})}),
         "the ball can come to rest under the reset button"},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> problems = Check(c.set);
        if (!c.problem) {
            EXPECT_TRUE(problems.empty()) << problems.front();
            continue;
        }
        ASSERT_FALSE(problems.empty());
        bool named = false;
        for (const std::string& p : problems) {
            EXPECT_EQ(p.rfind("levelsets.json: level set 0: ", 0), 0u) << p;
            named = named || p.find(c.problem) != std::string::npos;
        }
        EXPECT_TRUE(named) << ::testing::PrintToString(problems);
    }
}

TEST(FieldRulesTest, EveryShippedSetKeepsTheRules) {
    testing_support::Harness harness;
    RegisterPlayContent();
    GameDefinition definition;
    ASSERT_TRUE(LoadGameDefinition(std::filesystem::path(QUOBBLE_ASSETS_DIR) / "data", definition).empty());
    for (const std::string& problem : CheckLevelSetsOnTheField(definition.LevelSetsData)) ADD_FAILURE() << problem;
}

// The areas are where the play scene really draws its HUD: every widget of every mode's HUD lies
// inside the area named for it, measured on the field with the camera at rest.
class HudAreasTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        auto definition = std::make_shared<GameDefinition>();
        ASSERT_TRUE(LoadGameDefinition(std::filesystem::path(QUOBBLE_ASSETS_DIR) / "data", *definition).empty());
        SetDefinitionAsset(definition);
        Game::InitializeDefinition(definition);
        RegisterGameContent();
    }

    testing_support::Harness harness;
};

TEST_F(HudAreasTest, EveryHudWidgetOfEveryModeLiesInsideItsArea) {
    const std::map<std::string, std::string> areaOf = {
        {"RoundCounter", "top panel"},   {"RoundText", "top panel"},         {"Lives", "top panel"},
        {"Timer", "top panel"},          {"Countdown", "top panel"},         {"StarsZone", "top panel"},
        {"QuitButton", "home button"},   {"RestartButton", "restart button"}, {"Combo", "combo panel"},
        {"SkillButton", "skill button"}, {UiTemplates::ResetBallButton, "reset button"},
    };
    std::map<std::string, const HudArea*> areas;
    for (const HudArea& area : HudAreas()) areas[area.name] = &area;

    // The level of each mode with the most rounds and stars, so the widest counter and star row show.
    std::map<GameMode, int> widest;
    const auto& rows = Game::GameDefinition().LevelsData.dataArray;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const auto& row = rows[static_cast<size_t>(i)];
        auto [it, fresh] = widest.try_emplace(row.gamemode, i);
        if (!fresh && row.limit + static_cast<int>(row.objectset.size()) >
                          rows[static_cast<size_t>(it->second)].limit +
                              static_cast<int>(rows[static_cast<size_t>(it->second)].objectset.size()))
            it->second = i;
    }
    ASSERT_EQ(widest.size(), 4u);
    harness.LoadScene(HomeSceneIndex);
    std::map<std::string, int> measured;
    for (const auto& [mode, level] : widest) {
        SCOPED_TRACE("level " + std::to_string(level));
        Game::Storage().ProgressStorage.CheatSetLevel(level);
        Game::LoadCurrentLevel();
        harness.Advance(4.0);
        ASSERT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), PlaySceneIndex);
        const engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        for (engine::ui::Canvas* canvas : engine::ui::Canvas::RootCanvases()) canvas->UpdateLayout();
        engine::Scene* play = &engine::SceneManager::GetActiveScene();
        engine::detail::ForEachLiveObject([&](engine::GameObject& obj) {
            if (obj.scene() != play) return;  // the overlay's own widgets
            const auto it = areaOf.find(obj.name);
            auto* rect = obj.GetComponent<engine::ui::RectTransform>();
            // A template's root canvas may carry its widget's name.
            if (it == areaOf.end() || !rect || obj.GetComponent<engine::ui::Canvas>()) return;
            // A row's own node is one slot wide: its stars, laid out beside each other, are measured.
            std::vector<engine::ui::RectTransform*> parts{rect};
            if (obj.name == "StarsZone")
                for (auto* star : obj.GetComponentsInChildren<engine::ui::RectTransform>(true))
                    if (star->transform().parent() == &obj.transform()) parts.push_back(star);
            const HudArea& area = *areas.at(it->second);
            for (engine::ui::RectTransform* part : parts)
                for (const glm::vec3& corner : part->GetWorldCorners()) {
                    const glm::vec3 world = camera->ScreenToWorldPoint(corner);
                    EXPECT_GE(world.x, area.min.x - 0.01f) << part->gameObject().name << " outside the " << area.name;
                    EXPECT_LE(world.x, area.max.x + 0.01f) << part->gameObject().name << " outside the " << area.name;
                    EXPECT_GE(world.y, area.min.y - 0.01f) << part->gameObject().name << " outside the " << area.name;
                    EXPECT_LE(world.y, area.max.y + 0.01f) << part->gameObject().name << " outside the " << area.name;
                }
            ++measured[obj.name];
        });
    }
    for (const auto& [name, area] : areaOf) EXPECT_GT(measured[name], 0) << name << " was not found in any mode";
}

}  // namespace
}  // namespace quobble

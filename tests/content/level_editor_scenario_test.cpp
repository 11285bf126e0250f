#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ScratchContent.h"
#include "content/ContentCheck.h"
#include "content/DefinitionAsset.h"
#include "content/bot/AutoplayBot.h"
#include "content/editor/EditorScene.h"
#include "content/editor/LevelEditor.h"
#include "content/editor/LevelSetDocument.h"
#include "content/editor/OpponentTuning.h"
#include "content/play/ComboSkillContent.h"
#include "content/play/PlayContent.h"
#include "content/play/VersusContent.h"
#include "content/ui/ModeHud.h"
#include "content/ui/UiContent.h"
#include "core/CurrentGame.h"
#include "core/DefinitionLoader.h"
#include "core/Game.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/render/Camera.h"
#include "persistence/Storage.h"
#include "playfield/bot/BotInput.h"
#include "playfield/bot/ShotSolver.h"
#include "support/GameFixture.h"
#include "support/Harness.h"

namespace quobble {
namespace {

using engine::Input;
using engine::KeyCode;
using engine::PointerEvent;

// The editor driven as a designer drives it: keys, the mouse on the field and its buttons, all
// through the engine's injected input.
class LevelEditorTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        RegisterUiContent();
        RegisterModeContent();
        RegisterPlayContent();
        RegisterComboSkillContent();
        RegisterVersusContent();
    }
    void TearDown() override {
        engine::SceneManager::LoadScene(EditorSceneIndex);  // out of any level, so its channels are cleared
        harness_.Frame();
        GameFixture::TearDown();
    }

    void Open() {
        std::string error;
        ASSERT_TRUE(OpenEditor(content_.data(), std::nullopt, error)) << error;
        SetDefinitionAsset(std::make_shared<GameDefinition>(EditorDocument().definition()));
        harness_.LoadScene(EditorSceneIndex);
        harness_.Frame();
    }

    glm::vec2 Screen(glm::vec2 world) const {
        const auto* camera = engine::GameObject::FindWithTag("MainCamera")->GetComponent<engine::Camera>();
        return glm::vec2(camera->WorldToScreenPoint({world, 0.0f}));
    }
    void Pointer(PointerEvent::Phase phase, glm::vec2 world) {
        Input::InjectPointer({0, phase, Screen(world)});
        harness_.Frame();
    }
    void Click(glm::vec2 world) {
        Pointer(PointerEvent::Phase::Down, world);
        Pointer(PointerEvent::Phase::Up, world);
    }
    void Drag(glm::vec2 from, glm::vec2 to) {
        Pointer(PointerEvent::Phase::Down, from);
        for (int i = 1; i <= 6; ++i) Pointer(PointerEvent::Phase::Move, from + (to - from) * (i / 6.0f));
        Pointer(PointerEvent::Phase::Up, to);
    }
    void Key(KeyCode key, std::initializer_list<KeyCode> held = {}) {
        for (KeyCode k : held) Input::InjectKey(k, true);
        Input::InjectKey(key, true);
        harness_.Frame();
        Input::InjectKey(key, false);
        for (KeyCode k : held) Input::InjectKey(k, false);
        harness_.Frame();
    }
    void Place(KeyCode paletteKey, glm::vec2 world) {
        Key(paletteKey);
        Click(world);
    }
    const LevelSet& Set() const { return EditorDocument().set(); }
    const LevelSetObject& Entry(LevelSetObjectType type) const {
        const LevelSetObject* e = Set().GetFirstObject(type);
        EXPECT_NE(e, nullptr);
        return *e;
    }
    void RunUntil(const std::function<bool()>& done, double seconds) {
        const double until = engine::Time::time + seconds;
        while (!done() && engine::Time::time < until) harness_.Frame();
    }

    testing_support::ScratchContent content_;
    testing_support::Harness harness_;
};

TEST_F(LevelEditorTest, ASetMadeWithMouseAndKeysIsSavedRoundedSolvedAndPlayed) {
    Open();
    const int before = EditorDocument().setCount();
    engine::GameObject* newSet = engine::GameObject::Find("NewSet");
    ASSERT_NE(newSet, nullptr);
    for (auto* canvas : engine::ui::Canvas::RootCanvases()) canvas->UpdateLayout();  // where the button shows
    BotInput::Tap(*newSet);
    harness_.Frame();
    ASSERT_EQ(EditorDocument().setCount(), before + 1);
    const int made = EditorDocument().state().current;
    ASSERT_EQ(made, before);

    // The new set's ball start and ending are moved where this set wants them; three obstacles.
    Place(KeyCode::Alpha1, {-2.0f, -7.6f});
    Place(KeyCode::Alpha2, {1.5f, -2.0f});
    Place(KeyCode::Alpha3, {0.0f, 0.0f});  // a cube: turned and grown below
    // The turn handle over the cube goes to 45 degrees (snapped), the corner handle to 1.5.
    Drag({0.0f, 1.1f}, {-1.0f, 1.0f});
    EXPECT_FLOAT_EQ(Set().LevelSetObjects[1].Rotation.z, 45.0f);
    const glm::vec2 corner = glm::vec2(std::cos(glm::radians(45.0f)) * 0.5f - std::sin(glm::radians(45.0f)) * -0.5f,
                                       std::sin(glm::radians(45.0f)) * 0.5f + std::cos(glm::radians(45.0f)) * -0.5f);
    Drag(corner, corner * 1.5f);
    EXPECT_NEAR(Set().LevelSetObjects[1].Scale.x, 1.5f, 1e-5f);
    EXPECT_NEAR(Set().LevelSetObjects[1].Scale.y, 1.5f, 1e-5f);
    Place(KeyCode::Alpha4, {-2.5f, 3.0f});  // a ring
    Place(KeyCode::Alpha6, {2.5f, 3.5f});   // a windmill spinning right

    // A move held free of the grid, taken back and done again.
    Input::InjectKey(KeyCode::LeftShift, true);
    Drag({-2.5f, 3.0f}, {-2.03f, 3.47f});
    Input::InjectKey(KeyCode::LeftShift, false);
    const glm::vec3 moved = Entry(LevelSetObjectType::Ring).Position;
    EXPECT_NEAR(moved.x, -2.03f, 0.02f);
    Key(KeyCode::Z, {KeyCode::LeftControl});
    EXPECT_EQ(Entry(LevelSetObjectType::Ring).Position, glm::vec3(-2.5f, 3.0f, 0.0f));
    Key(KeyCode::Y, {KeyCode::LeftControl});
    EXPECT_EQ(Entry(LevelSetObjectType::Ring).Position, moved);

    ASSERT_EQ(Set().LevelSetObjects.size(), 5u);
    Key(KeyCode::S, {KeyCode::LeftControl});
    RunUntil([] { return !EditorDocument().dirty(); }, 5.0);
    ASSERT_FALSE(EditorDocument().dirty()) << ::testing::PrintToString(EditorStatus());

    // The folder passes the check (the difficulty curve aside: a rule of the level table, which a
    // set no level plays does not move), and a fresh load shows the set at one decimal.
    const auto problems = CheckContent(content_.data(), {}, false);
    EXPECT_TRUE(problems.empty()) << problems.front();
    GameDefinition fresh;
    ASSERT_TRUE(LoadGameDefinition(content_.data(), fresh).empty());
    ASSERT_EQ(static_cast<int>(fresh.LevelSetsData.LevelSets.size()), before + 1);
    const LevelSet& saved = fresh.LevelSetsData.LevelSets[static_cast<std::size_t>(made)];
    const auto& e = saved.LevelSetObjects;
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].ObjectType, LevelSetObjectType::Ball);
    EXPECT_EQ(e[0].Position, glm::vec3(-2.0f, -7.6f, 0.0f));
    EXPECT_EQ(e[1].ObjectType, LevelSetObjectType::BasicCube);
    EXPECT_EQ(e[1].Rotation, glm::vec3(0.0f, 0.0f, 45.0f));
    EXPECT_EQ(e[1].Scale, glm::vec3(1.5f, 1.5f, 1.0f));
    EXPECT_EQ(e[2].ObjectType, LevelSetObjectType::Ring);
    EXPECT_EQ(e[2].Position, glm::vec3(-2.0f, 3.5f, 0.0f));  // -2.03, 3.47 rounded
    EXPECT_EQ(e[3].ObjectType, LevelSetObjectType::SpinCubeRight);
    EXPECT_EQ(e[4].ObjectType, LevelSetObjectType::End);
    EXPECT_EQ(e[4].Position, glm::vec3(1.5f, -2.0f, 0.0f));

    // The solver solves it, and the game plays it as a level through the player's own input: the
    // editor's Play, with the bot at the controls.
    const ShotSolver::Plan plan = ShotSolver::Solve(saved);
    ASSERT_TRUE(plan.solved()) << plan.trials << " launches flown";
    harness_.LoadScene(EditorSceneIndex);
    std::vector<AutoplayBot::Report> reports;
    AutoplayBot bot(1);
    bot.onLevelPlayed = [&](const AutoplayBot::Report& r) { reports.push_back(r); };
    Key(KeyCode::P);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 1);
    Game::Storage().ProgressStorage.CheatSetLevel(Game::CurrentGame().CurrentLevelIndex);
    bot.Prepare();
    bot.Install();
    RunUntil([&] { return bot.finished(); }, 40.0);
    bot.Uninstall();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].won);
    // And the editor comes back once the level is over.
    RunUntil([] { return engine::SceneManager::GetActiveScene().buildIndex() == EditorSceneIndex; }, 5.0);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), EditorSceneIndex);
}

// Showing another set with changes unsaved asks first: Stay keeps the set, Save writes it and then
// shows the other set, Drop forgets the changes.
TEST_F(LevelEditorTest, SwitchingSetsWithUnsavedChangesAsksFirst) {
    Open();
    const int sets = EditorDocument().setCount();
    const std::string table = testing_support::ScratchContent::Slurp(content_.data() / "levelsets.json");
    const auto tap = [&](const char* name) {
        engine::GameObject* button = engine::GameObject::Find(name);
        ASSERT_NE(button, nullptr) << name;
        for (auto* canvas : engine::ui::Canvas::RootCanvases()) canvas->UpdateLayout();
        BotInput::Tap(*button);
        harness_.Frame();
    };
    const auto asking = [] {
        auto* editor = engine::FindObjectOfType<LevelEditor>();
        return editor && editor->confirm && editor->confirm->activeSelf();
    };

    Key(KeyCode::N, {KeyCode::LeftControl});  // a new set at the end: unsaved
    ASSERT_EQ(EditorDocument().state().current, sets);
    Key(KeyCode::PageUp);
    EXPECT_TRUE(asking());
    tap("ConfirmStay");
    EXPECT_FALSE(asking());
    EXPECT_EQ(EditorDocument().state().current, sets);
    EXPECT_TRUE(EditorDocument().dirty());

    Key(KeyCode::PageUp);
    tap("ConfirmSave");
    RunUntil([&] { return EditorDocument().state().current == sets - 1; }, 10.0);
    harness_.Frames(3);  // the scene the save rebuilds stands
    EXPECT_EQ(EditorDocument().state().current, sets - 1) << ::testing::PrintToString(EditorStatus());
    EXPECT_FALSE(EditorDocument().dirty());
    EXPECT_EQ(EditorDocument().setCount(), sets + 1);
    const std::string saved = testing_support::ScratchContent::Slurp(content_.data() / "levelsets.json");
    EXPECT_NE(saved, table);

    Key(KeyCode::N, {KeyCode::LeftControl});
    Key(KeyCode::PageUp);
    tap("ConfirmDrop");
    EXPECT_EQ(EditorDocument().state().current, sets);
    EXPECT_EQ(EditorDocument().setCount(), sets + 1);
    EXPECT_FALSE(EditorDocument().dirty());
    EXPECT_EQ(testing_support::ScratchContent::Slurp(content_.data() / "levelsets.json"), saved);
}

// Every button says what it does on one line at the window sizes a designer uses, and the status
// box keeps to its place above the palette however many lines the content check has.
TEST_F(LevelEditorTest, ButtonLabelsStayOnOneLineAndTheStatusKeepsToItsBox) {
    const auto levelsPath = content_.data() / "levels.json";
    std::string levels = testing_support::ScratchContent::Slurp(levelsPath);
    for (std::size_t at = levels.find("\"limit\": "); at != std::string::npos; at = levels.find("\"limit\": ", at + 1))
        levels.replace(at, levels.find_first_of(",}", at) - at, "\"limit\": 0");
    std::ofstream(levelsPath, std::ios::binary) << levels;
    Open();
    ASSERT_GT(EditorDocument().problems().size(), 10u);
    engine::ui::Text* status = nullptr;
    for (auto* text : engine::FindObjectsOfType<engine::ui::Text>())
        if (text->gameObject().name == "Status" || text->transform().parent()->gameObject().name == "Status") status = text;
    ASSERT_NE(status, nullptr);
    auto* setLabel = engine::GameObject::Find("SetLabel")->GetComponent<engine::ui::Text>();
    const struct { int width, height; } sizes[] = {{1080, 1920}, {540, 960}, {450, 800}, {720, 1280}};
    const auto expectEveryLabelOnOneLine = [&](int width, int height) {
        for (auto* text : engine::FindObjectsOfType<engine::ui::Text>()) {
            if (text == setLabel || text->gameObject().GetComponentInParent<engine::ui::Button>())
                EXPECT_EQ(text->Layout().lineCount, 1) << width << "x" << height << ": \"" << text->text() << "\"";
        }
    };
    for (const auto& size : sizes) {
        engine::Screen::width = size.width;
        engine::Screen::height = size.height;
        harness_.Frame();
        expectEveryLabelOnOneLine(size.width, size.height);
        EXPECT_LE(status->preferredHeight(), status->rectTransform().rect().height) << size.width << "x" << size.height;
        EXPECT_NE(status->text().find("more (printed in the terminal)"), std::string::npos) << status->text();
    }
    // The widest set label: the last set of a three-digit list, with a change unsaved.
    Key(KeyCode::N, {KeyCode::LeftControl});
    ASSERT_GE(EditorDocument().state().current, 100);
    EXPECT_EQ(setLabel->text(), fmt::format("Set {0} of 0-{0}", EditorDocument().state().current));
    EXPECT_EQ(engine::GameObject::Find("Save")->GetComponentInChildren<engine::ui::Text>()->text(), "Save *");
    for (const auto& size : sizes) {
        engine::Screen::width = size.width;
        engine::Screen::height = size.height;
        harness_.Frame();
        expectEveryLabelOnOneLine(size.width, size.height);
    }
    engine::Screen::width = 1080;
    engine::Screen::height = 1920;
    harness_.Frame();
}

}  // namespace
}  // namespace quobble

namespace quobble {
namespace {

// The opponent's tuning the editor stores with a set Versus rows play: its throw, without the
// random error, is a launch that scores after its wait; a set no launch can score gets none.
TEST(OpponentTuningTest, TheAimScoresAndAnUnscorableSetGetsNoTuning) {
    testing_support::Harness harness;
    RegisterPlayContent();
    LevelSet set;
    set.LevelSetObjects = {{LevelSetObjectType::Ball, {-2.0f, -7.6f, 0.0f}},
                           {LevelSetObjectType::BasicCube, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 45.0f}, {1.5f, 1.5f, 1.0f}},
                           {LevelSetObjectType::End, {1.5f, -2.0f, 0.0f}}};
    const auto ai = TuneOpponent(set);
    ASSERT_TRUE(ai);
    const glm::vec2 start(-2.0f, -7.6f);
    const glm::vec2 aim = ai->LaunchDirection * ai->BaseForce * glm::distance(start, ai->LaunchDirection);
    EXPECT_TRUE(ShotSolver::Scores(set, aim, static_cast<int>(ai->MaxLaunchDelay / engine::Time::fixedDeltaTime)));
    EXPECT_GT(OpponentHits(set, *ai), 0);
    // Each value is the float nearest its decimals, so the table prints it with those alone (a
    // product with 0.1f gave 920.60004).
    const struct { float value, scale; } rounded[] = {{ai->BaseForce, 10.0f}, {ai->RandForce, 10.0f},
                                                     {ai->MaxPointDist, 100.0f}, {ai->LaunchDirection.x, 10000.0f},
                                                     {ai->LaunchDirection.y, 10000.0f}};
    for (const auto& [value, scale] : rounded)
        EXPECT_EQ(value, std::round(value * scale) / scale) << fmt::format("{}", value);

    // A set tuned before keeps its spread and its wait; only the aim is new.
    AIDataSet before = *ai;
    before.RandPoint = 0.01f;
    before.RandLaunchDelay = 0.3f;
    before.MaxLaunchDelay = 2.5f;
    before.LaunchDirection = {0.0f, 1.0f};
    set.AiData = before;
    const auto again = TuneOpponent(set);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->RandPoint, 0.01f);
    EXPECT_EQ(again->RandLaunchDelay, 0.3f);
    EXPECT_EQ(again->MaxLaunchDelay, 2.5f);
    EXPECT_NE(again->LaunchDirection, before.LaunchDirection);
    set.AiData.reset();

    // The ending shut in a box of cubes.
    for (const glm::vec2 at : {glm::vec2(1.5f, -0.9f), glm::vec2(0.0f, -2.0f), glm::vec2(3.0f, -2.0f)})
        set.LevelSetObjects.insert(set.LevelSetObjects.end() - 1,
                                   {LevelSetObjectType::BasicCube, {at, 0.0f}, {}, {at.y > -1.0f ? 4.0f : 0.6f, 2.8f, 1.0f}});
    EXPECT_FALSE(TuneOpponent(set));
}

}  // namespace
}  // namespace quobble

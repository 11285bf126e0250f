/*
 * Tests three kinds of tutorial: the hand that shows how to launch the ball, the finger that walks
 * through the home buttons, and the pop-ups that explain a game mode. The hand follows the
 * controls and level events, and picks its clip from the current level and round. The menu walk
 * moves on each time a copied button is pressed and saves a flag at its end, which stops any later
 * walk. The pop-ups depend on the order of the levels, since a mode explained on one level is not
 * explained again on a later one.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/PreferenceStore.h"
#include "content/ui/TutorialContent.h"
#include "content/ui/UiContent.h"
#include "core/CurrentGame.h"
#include "core/Game.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "playfield/Controls.h"
#include "playfield/LevelManager.h"
#include "support/GameFixture.h"
#include "support/Harness.h"
#include "ui/MenuTutorial.h"
#include "ui/Message_Screen.h"
#include "ui/TutorialLaunchBall.h"
#include "ui/TutorialPopupSpawner.h"

namespace quobble {
namespace {

class TutorialsTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        PreferenceStore::Shared().DeleteAll();
        // A bare object with an Animation is enough for a hand, so these tests need none of the
        // game's own templates.
        engine::Resources::Register("Test/Hand", [](engine::GameObject& root) { root.AddComponent<engine::Animation>(); });
    }
    void TearDown() override {
        // These events are shared by the whole program, so listeners left by a tutorial would
        // still be called in the next test.
        Controls::OnLaunch.RemoveAll();
        Controls::OnReset.RemoveAll();
        LevelManager::OnLevelFinishedLoading.RemoveAll();
        PreferenceStore::Shared().DeleteAll();
        GameFixture::TearDown();
    }

    // A launch tutorial with two clips for each of the two tutorial levels, "clip0" to "clip3".
    TutorialLaunchBall& LaunchTutorial(int level, int rounds) {
        testing_support::DefinitionOptions options;
        options.levels = 3;
        options.rounds = rounds;
        UseDefinition(options);
        CurrentGame& current = Game::CurrentGame();
        // The level names its sets by index, and the loop below copies the set behind each index
        // in playing order. The round then selects one of those copies, which is also where the
        // ball's start is read.
        current.LevelData = definition_->LevelsData.dataArray[static_cast<size_t>(level)];
        current.LevelsSetData.clear();
        for (int set : current.LevelData.objectset) current.LevelsSetData.push_back(definition_->LevelSetsData.LevelSets[static_cast<size_t>(set)]);
        current.CurrentRound = 0;
        // The template and clips are assigned after the component is added, so the caller must not
        // run a frame before this returns.
        auto& tutorial = engine::GameObject::Create("LaunchTutorial").AddComponent<TutorialLaunchBall>();
        tutorial.tutorialTemplate = engine::Resources::Load("Test/Hand");
        for (int i = 0; i < 4; ++i) tutorial.roundAnimation.push_back(std::make_shared<engine::AnimationClip>("clip" + std::to_string(i)));
        return tutorial;
    }
    // Tells three states apart: "none" when there is no hand, a clip's name when one is playing,
    // and "stopped" when a hand is there but idle. The last would fail both kinds of expectation.
    static std::string Playing(TutorialLaunchBall& tutorial) {
        engine::Animation* hand = tutorial.instance.Get();
        if (!hand) return "none";
        for (int i = 0; i < 4; ++i)
            if (hand->IsPlaying("clip" + std::to_string(i))) return "clip" + std::to_string(i);
        return "stopped";
    }

    testing_support::Harness harness;
};

// Each level owns two clips, one per round, so the clip is level * 2 + round: level 1 in round 0
// plays clip2. Level 2 would start at clip 4, past the four there are, and shows no hand.
TEST_F(TutorialsTest, TheLaunchHandPlaysTheClipOfLevelAndRoundUntilTheLaunchAndComesBackOnReset) {
    struct Case {
        int level;
        const char* round0;
        const char* round1;
    };
    for (const Case& c : {Case{0, "clip0", "clip1"}, {1, "clip2", "clip3"}, {2, "none", "none"}}) {
        SCOPED_TRACE(c.level);
        TutorialLaunchBall& tutorial = LaunchTutorial(c.level, 2);
        harness.Frame();
        EXPECT_EQ(Playing(tutorial), c.round0);
        // Level 2 has no hand to measure.
        if (tutorial.instance) {
            // At the ball's start of the round's level set.
            const glm::vec3 ball = Game::CurrentGame().CurrentLevelSet()->GetFirstObject(LevelSetObjectType::Ball)->Position;
            EXPECT_EQ(tutorial.instance->transform().position(), ball);
        }
        Controls::OnLaunch.Raise({1.0f, 2.0f});
        harness.Frame();
        EXPECT_EQ(Playing(tutorial), "none");
        // No frame is run before the check, so the hand has to be back as soon as the event
        // returns.
        Controls::OnReset.Raise();
        EXPECT_EQ(Playing(tutorial), c.round0);
        // The round is changed before the event, as the listener reads it to choose the clip.
        Game::CurrentGame().CurrentRound = 1;
        LevelManager::OnLevelFinishedLoading.Raise();
        EXPECT_EQ(Playing(tutorial), c.round1);
        // Destroyed before the next level is set up, or the old tutorial would go on listening
        // beside the new one.
        engine::Destroy(tutorial.gameObject());
        harness.Frame();
        // Renews the fixture for the next level. Ending on SetUp leaves the framework's own
        // TearDown something to undo.
        TearDown();
        SetUp();
    }
}

TEST_F(TutorialsTest, ARoundBeyondTheAuthoredClipsShowsNoHand) {
    // Level 1, round 2 would read clip 4 of four.
    TutorialLaunchBall& tutorial = LaunchTutorial(1, 3);
    harness.Frame();
    // Round 0 of this level showed clip2, so "none" also means that the earlier hand was taken
    // away.
    Game::CurrentGame().CurrentRound = 2;
    LevelManager::OnLevelFinishedLoading.Raise();
    harness.Frame();
    EXPECT_EQ(Playing(tutorial), "none");
}

// Home-screen buttons that count their presses, under a canvas.
struct MenuScene {
    // Takes the number of buttons, zero included. The click handlers keep the address of this
    // object, so it must stay where it was built for as long as its buttons can be pressed.
    explicit MenuScene(int buttons) {
        engine::GameObject& canvas = engine::ui::RectTransform::Create("Canvas").gameObject();
        for (int i = 0; i < buttons; ++i) {
            auto& node = engine::ui::RectTransform::Create("Button" + std::to_string(i), &canvas.transform());
            // Spaced 100 apart, so a position is enough to tell which button a copy or the finger
            // stands on.
            node.SetAnchoredPosition({100.0f * i, 50.0f});
            node.gameObject().AddComponent<engine::ui::Button>().onClick.AddListener([this, i] { presses += std::to_string(i); });
            originals.emplace_back(&node.gameObject());
        }
        engine::GameObject& object = engine::GameObject::Create("MenuTutorial");
        tutorial = &object.AddComponent<MenuTutorial>();
        tutorial->Finger = &engine::GameObject::Create("Finger");
        tutorial->ParentCanvas = &canvas;
        tutorial->TutorialButons = originals;
        // Starts switched off, so finding it active later shows that InitializeTutorial turned it
        // on.
        object.SetActive(false);
    }
    // Finds the tutorial's copy by elimination: a child of the canvas that is neither destroyed
    // nor one of the original buttons. Gives null when there is none.
    engine::ui::Button* Copy() {
        for (engine::Transform* child : tutorial->ParentCanvas->transform().children())
            if (!child->gameObject().isDestroyed() &&
                std::find(originals.begin(), originals.end(), engine::Ref<engine::GameObject>(&child->gameObject())) == originals.end())
                return child->gameObject().GetComponent<engine::ui::Button>();
        return nullptr;
    }
    std::vector<engine::Ref<engine::GameObject>> originals;
    MenuTutorial* tutorial = nullptr;
    std::string presses;
};

TEST_F(TutorialsTest, TheMenuTutorialWalksTheButtonsOnceAndNeverAgainOnceItsFlagIsSaved) {
    // With no buttons the walk is over at once, yet it must still save its flag and stay switched
    // off.
    for (int buttons : {0, 3}) {
        SCOPED_TRACE(buttons);
        // The pass before saved the flag, which would keep this walk from starting.
        PreferenceStore::Shared().DeleteAll();
        MenuScene scene(buttons);
        scene.tutorial->InitializeTutorial();
        for (int step = 0; step < buttons; ++step) {
            EXPECT_TRUE(scene.tutorial->gameObject().activeSelf());
            harness.Frame();
            engine::ui::Button* copy = scene.Copy();
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->transform().position(), scene.originals[static_cast<size_t>(step)]->transform().position());
            EXPECT_EQ(scene.tutorial->Finger->transform().position(), copy->transform().position());
            // Pressing the copy must do two things: run the original button's action, which
            // appends its number, and bring up the copy for the next step. Three steps leave
            // "012".
            copy->Press();
        }
        harness.Frame();
        EXPECT_EQ(scene.Copy(), nullptr);  // the last copy is gone
        EXPECT_EQ(scene.presses, std::string("012").substr(0, static_cast<size_t>(buttons)));  // each copy acts as its button
        EXPECT_FALSE(scene.tutorial->gameObject().activeSelf());
        EXPECT_EQ(PreferenceStore::Shared().GetInt(MenuTutorial::DoneKey), 1);

        // The flag is still set here, so this scene shows no copy even though its buttons are new.
        MenuScene again(buttons);  // a later home scene
        again.tutorial->InitializeTutorial();
        harness.Frame();
        EXPECT_EQ(again.Copy(), nullptr);
        EXPECT_FALSE(again.tutorial->gameObject().activeSelf());
    }
}

TEST_F(TutorialsTest, TheFirstLevelOfEachModeOpensItsExplanationOnceAndLaterLevelsOfTheModeNone) {
    RegisterUiContent();
    RegisterTutorialContent();
    struct Row {
        GameMode mode;
        int limit;
        const char* shown;  // the title of the one explanation opened, or "" for none
    };
    // The order matters, because each row is judged against those before it. The Challenge level
    // with a limit of 1 neither shows an explanation nor counts as having shown one, so the next
    // Challenge level, with 3, still opens it and the one with 2 does not.
    const Row rows[] = {
        {GameMode::Lives, 5, "LIVES"},
        {GameMode::Lives, 5, ""},  // the player has seen it on the level before
        {GameMode::Challenge, 1, ""},  // one goal in a row is nothing new
        {GameMode::Challenge, 3, "CHALLENGE"},
        {GameMode::Timer, 30, "TIMER"},
        {GameMode::Challenge, 2, ""},
        {GameMode::Versus, 5, "VERSUS"},
        {GameMode::Timer, 30, ""},
    };
    testing_support::DefinitionOptions options;
    options.levels = static_cast<int>(std::size(rows));
    definition_ = testing_support::MakeDefinition(options);
    // Modes and limits are written before the definition is handed to the game, and each row
    // becomes the level of the same index.
    for (size_t i = 0; i < std::size(rows); ++i) {
        definition_->LevelsData.dataArray[i].gamemode = rows[i].mode;
        definition_->LevelsData.dataArray[i].limit = rows[i].limit;
    }
    Game::InitializeDefinition(definition_);

    for (size_t level = 0; level < std::size(rows); ++level) {
        SCOPED_TRACE(level);
        Game::CurrentGame().LevelData = definition_->LevelsData.dataArray[level];
        engine::GameObject& popups = engine::ui::RectTransform::Create("Popups").gameObject();
        auto& spawner = engine::GameObject::Create("Tutorials").AddComponent<TutorialPopupSpawner>();
        spawner.livesTutorialPopup = engine::Resources::Load(TutorialTemplates::LivesPopup);
        spawner.challengeTutorialPopup = engine::Resources::Load(TutorialTemplates::ChallengePopup);
        spawner.timerTutorialPopup = engine::Resources::Load(TutorialTemplates::TimerPopup);
        spawner.versusTutorialPopup = engine::Resources::Load(TutorialTemplates::VersusPopup);
        // Explanations open under this object, so a search of its children finds exactly what this
        // level produced.
        spawner.root = &popups;
        harness.Frames(3);

        const auto opened = popups.GetComponentsInChildren<Message_Screen>(true);
        // An empty title starts with the terminating zero, so it asks for no pop-up. The test
        // stops here on a wrong count.
        ASSERT_EQ(opened.size(), *rows[level].shown ? 1u : 0u);
        if (!opened.empty()) {
            Message_Screen& explanation = *opened.front();
            EXPECT_EQ(explanation.TitleText->text(), rows[level].shown);
            EXPECT_TRUE(explanation.GetComponent<engine::ui::CanvasGroup>()->blocksRaycasts);
            // Its button only closes it.
            explanation.ConfirmButton->Press();
            EXPECT_FALSE(explanation.GetComponent<engine::ui::CanvasGroup>()->blocksRaycasts);
        }
        // Both go before the next level, so it starts with an empty parent and a single spawner.
        engine::Destroy(popups);
        engine::Destroy(spawner.gameObject());
        harness.Frame();
    }
}

}  // namespace
}  // namespace quobble

/*
 * Loads the shipped home scene through the harness and checks the tutorial's chain of button
 * copies, then the coins that fly into the top bar. The fixture supplies the game definition,
 * registers the content and stores consent, and each test loads the scene itself. State passes
 * between test and scene through the shared preference store and the game's storage, so whatever
 * the scene should find is written before it loads. Effects are read from live objects after a few
 * frames or seconds have been run.
 */
#include <gtest/gtest.h>

#include "common/PreferenceStore.h"
#include "content/DefinitionAsset.h"
#include "content/home/HomeContent.h"
#include "content/play/PlayContent.h"
#include "content/ui/TutorialContent.h"
#include "content/ui/UiContent.h"
#include "core/DefinitionLoader.h"
#include "core/Game.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/Storage.h"
#include "support/GameFixture.h"
#include "support/Harness.h"
#include "ui/CoinsAnimator.h"
#include "ui/LoadingScreen.h"
#include "ui/MenuTutorial.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Screen.h"
#include "ui/Settings_Screen.h"
#include "ui/Shop_Screen.h"

namespace quobble {
namespace {

// The shipped home scene of a player who has confirmed consent.
class HomeWalkthroughTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Both tests leave the tutorial's done key at 1, so the shared store is emptied here and
        // again in TearDown.
        PreferenceStore::Shared().DeleteAll();
        auto definition = std::make_shared<GameDefinition>();
        const auto problems = LoadGameDefinition(std::filesystem::path(QUOBBLE_ASSETS_DIR) / "data", *definition);
        // A failed load leaves SetUp here; front() is evaluated only on that failure, when the
        // list has an entry.
        ASSERT_TRUE(problems.empty()) << problems.front();
        SetDefinitionAsset(definition);
        Game::InitializeDefinition(definition);
        RegisterUiContent();
        RegisterPlayContent();
        RegisterTutorialContent();
        RegisterHomeContent();
        // Stored ahead of any scene load, because a fresh install shows the consent pop-up over
        // the home screen.
        Game::Storage().PlayerPreferences.SaveConsent();
    }
    void TearDown() override {
        PreferenceStore::Shared().DeleteAll();
        GameFixture::TearDown();
    }

    template <class Popup>
    static int OpenCount() {
        // A closed pop-up may still exist as an object, so being open is judged by its CanvasGroup
        // blocking raycasts. Each pop-up needs that group on its own object, as the result is not
        // checked for null.
        int open = 0;
        for (Popup* popup : engine::FindObjectsOfType<Popup>())
            if (popup->template GetComponent<engine::ui::CanvasGroup>()->blocksRaycasts) ++open;
        return open;
    }
    std::string Errors() const {
        std::string errors;
        for (const auto& line : harness.log().Lines())
            if (line.level == engine::LogLevel::Error) errors += line.text + "\n";
        return errors;
    }
    static glm::vec3 At(const char* name) { return engine::GameObject::Find(name)->transform().position(); }

    testing_support::Harness harness;
};

TEST_F(HomeWalkthroughTest, TheCopiesLeadFromTheShopOverTheSettingsToPlayAndEachDoesWhatItsButtonDoes) {
    harness.LoadScene(HomeSceneIndex);
    harness.Frames(3);
    const MenuTutorial* tutorial = engine::FindObjectOfType<MenuTutorial>();
    ASSERT_NE(tutorial, nullptr);

    struct Step {
        const char* button;
        int (*opened)();  // the pop-ups of this kind open after the press
        const char* caption;
    };
    // The finger says what it points at, in a caption that stays on the screen.
    // Its hand shows, mostly on the screen (its picture has a margin) and not under the caption.
    struct Box {
        // The limits start inverted so that the first corner replaces both: (100, 200) gives min =
        // max = (100, 200). A box that met no picture stays inverted and fails the screen check.
        glm::vec2 min{1e9f}, max{-1e9f};
        glm::vec2 centre() const { return 0.5f * (min + max); }
        bool contains(glm::vec2 p) const { return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max)); }
    };
    // Rects without an Image are skipped, so an object is measured by its pictures alone.
    const auto boxOf = [](const engine::GameObject& object) {
        Box box;
        for (auto* rect : object.GetComponentsInChildren<engine::ui::RectTransform>())
            if (rect->GetComponent<engine::ui::Image>())
                for (const glm::vec3& corner : rect->GetWorldCorners()) {
                    box.min = glm::min(box.min, glm::vec2(corner));
                    box.max = glm::max(box.max, glm::vec2(corner));
                }
        return box;
    };
    const Box screen{{0.0f, 0.0f}, {static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height)}};
    // The ASSERT inside leaves only this lambda, and the calling test goes on after it.
    const auto captionShows = [&](const char* text) {
        const engine::ui::Text& caption = *tutorial->Caption;
        EXPECT_TRUE(caption.gameObject().activeInHierarchy());
        EXPECT_EQ(caption.text(), text);
        const Box label = boxOf(caption.gameObject());
        EXPECT_TRUE(screen.contains(label.min) && screen.contains(label.max)) << "the caption runs off the screen";
        ASSERT_TRUE(tutorial->Hand);
        const Box hand = boxOf(*tutorial->Hand);
        // The overlap is clamped at zero per axis, or two negative sides would multiply to a
        // positive area. A hand spanning x 1000 to 1200 on a 1080 wide screen shows 80 of 200,
        // which is 40% at full height and too little.
        const glm::vec2 shown = glm::max(glm::min(hand.max, screen.max) - glm::max(hand.min, screen.min), glm::vec2(0.0f));
        const glm::vec2 size = hand.max - hand.min;
        EXPECT_GE(shown.x * shown.y, 0.75f * size.x * size.y) << "the hand is off the screen";
        EXPECT_FALSE(label.contains(hand.centre())) << "the caption covers the hand";
    };
    const Step steps[] = {{"ShopButton", &OpenCount<Shop_Screen>, "Your coins"},
                          {"SettingsButton", &OpenCount<Settings_Screen>, "Settings"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.button);
        // Fetched anew in each pass, since a press moves the tutorial on to its next button.
        engine::GameObject* copy = tutorial->CurrentButton();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->transform().position(), At(step.button));  // laid over its button
        EXPECT_EQ(tutorial->Finger->transform().position(), copy->transform().position());
        captionShows(step.caption);
        copy->GetComponent<engine::ui::Button>()->Press();
        harness.Frames(2);
        EXPECT_EQ(step.opened(), 1);  // the button's own pop-up, not a second one
        // Found through the base type, so whichever kind opened is closed before the next step.
        for (BasePopup* popup : engine::FindObjectsOfType<BasePopup>()) popup->Close();
        harness.Frames(2);
    }
    engine::GameObject* play = tutorial->CurrentButton();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->transform().position(), At("Play"));
    captionShows("Tap to play");
    play->GetComponent<engine::ui::Button>()->Press();
    // A single frame, because the loading flag below is read while the load is still under way.
    harness.Frame();
    EXPECT_EQ(PreferenceStore::Shared().GetInt(MenuTutorial::DoneKey), 1);
    EXPECT_FALSE(tutorial->gameObject().activeSelf());
    EXPECT_FALSE(LoadingScreen::instance->canLoadLevel);  // Play did its work: the level is loading
    EXPECT_EQ(Errors(), "");
}

TEST_F(HomeWalkthroughTest, NewlyEarnedCoinsFlyIntoTheTopBarWhileItCountsUpAndNothingFliesWithoutThem) {
    PreferenceStore::Shared().SetInt(MenuTutorial::DoneKey, 1);
    // Zero has to come first: storage lasts across both passes, so the totals are 0 and then 0 +
    // 40 = 40, each equal to the amount earned.
    for (int earned : {0, 40}) {
        SCOPED_TRACE(earned);
        if (earned) Game::Storage().InventoryStorage.Coins().Earn(earned);
        harness.LoadScene(HomeSceneIndex);
        const CoinsAnimator* fly = engine::FindObjectOfType<CoinsAnimator>();
        ASSERT_NE(fly, nullptr);
        // Long enough for the flight and the count-up to end, as the checks below compare final
        // values exactly.
        harness.Advance(3.0);
        const glm::vec3 target = fly->target->transform().position();

        const auto* amount = engine::GameObject::Find("Amount")->GetComponent<engine::ui::Text>();
        EXPECT_EQ(amount->text(), std::to_string(earned));
        EXPECT_EQ(Game::Storage().InventoryStorage.Coins().UnclaimedValue(), 0);
        for (const engine::Transform* coin : fly->transform().children()) {
            const glm::vec3 at = coin->position();
            if (earned)
                EXPECT_EQ(glm::vec2(at), glm::vec2(target));  // every coin came into the counter
            else
                EXPECT_EQ(at, fly->transform().position());  // never left the burst's centre
        }
    }
}

}  // namespace
}  // namespace quobble

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Game.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "persistence/Storage.h"
#include "support/GameFixture.h"
#include "support/Harness.h"
#include "ui/CoinsViewer.h"
#include "ui/TopBar.h"

namespace quobble {
namespace {

class CoinsCountUpTest : public testing_support::GameFixture {
protected:
    // A top bar as the home screen has one: its coins viewer writes into a text.
    TopBar& MakeTopBar() {
        auto& bar = engine::GameObject::Create("TopBar").AddComponent<TopBar>();
        auto& viewer = engine::GameObject::Create("Coins", &bar.transform()).AddComponent<CoinsViewer>();
        viewer.displayText =
            &engine::ui::RectTransform::Create("Amount", &viewer.transform()).gameObject().AddComponent<engine::ui::Text>();
        bar.coinsViewer = &viewer;
        return bar;
    }
    static Currency& Coins() { return Game::Storage().InventoryStorage.Coins(); }

    // Every change of the display with the game time it happened at, until the count-up ends.
    struct Shown {
        double time;
        std::string text;
    };
    std::vector<Shown> RunCountUp(TopBar& bar) {
        harness.Frame();  // the viewer's first frame shows what was already seen
        const engine::ui::Text& text = *bar.coinsViewer->displayText;
        std::vector<Shown> shown{{engine::Time::time, text.text()}};
        const double start = engine::Time::time;
        bar.UpdateCurrencies();
        while (engine::Time::time - start < 3.0) {
            harness.Frame();
            if (text.text() != shown.back().text) shown.push_back({engine::Time::time - start, text.text()});
        }
        return shown;
    }

    // A frame time that sums exactly, so that the waits end on the frames they are due in.
    testing_support::Harness harness{1.0f / 128};
};

TEST_F(CoinsCountUpTest, CountsTheUnseenCoinsUpInTenStepsAfterALeadInAndThenMarksThemSeen) {
    struct Case {
        const char* name;
        std::vector<int> seen;    // earned and shown before
        std::vector<int> unseen;  // earned since
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"20 of 120 unseen", {100}, {20}, {"100", "102", "104", "106", "108", "110", "112", "114", "116", "118", "120"}},
        {"two rewards, one count-up", {30}, {50, 50}, {"30", "40", "50", "60", "70", "80", "90", "100", "110", "120", "130"}},
        // 1.5, 4.5, 7.5, 10.5 and 13.5 go to the even neighbour.
        {"halves to even", {}, {15}, {"0", "2", "3", "4", "6", "8", "9", "10", "12", "14", "15"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game::Storage().InventoryStorage.CheatDeleteData();
        Restart();
        for (int amount : c.seen) Coins().Earn(amount);
        Coins().ClaimValue();
        for (int amount : c.unseen) Coins().Earn(amount);

        TopBar& bar = MakeTopBar();
        const auto shown = RunCountUp(bar);
        std::vector<std::string> texts;
        for (const Shown& s : shown) texts.push_back(s.text);
        EXPECT_EQ(texts, c.shown);
        ASSERT_EQ(shown.size(), 11u);
        // Half a second before the clip, half a second before counting, then one value every 0.1 s.
        EXPECT_NEAR(shown[1].time, 1.0, 0.025);
        EXPECT_NEAR(shown[10].time, 1.9, 0.025);
        EXPECT_FALSE(bar.coinsViewer->IsPerformingAnimations());

        Restart();  // the claim was saved
        EXPECT_EQ(Coins().UnclaimedValue(), 0);
        EXPECT_EQ(Coins().Value(), std::stoi(c.shown.back()));
        engine::Destroy(bar.gameObject());
        harness.Frame();
    }
}

TEST_F(CoinsCountUpTest, IsBusyWhileCountingAndLeavesTheRecordAloneWhenNothingIsUnseen) {
    Coins().Earn(40);
    TopBar& counting = MakeTopBar();
    harness.Frame();
    counting.UpdateCurrencies();
    harness.Advance(1.5);
    EXPECT_TRUE(counting.coinsViewer->IsPerformingAnimations());
    EXPECT_EQ(Coins().UnclaimedValue(), 40) << "the coins count as seen only once the count-up is over";
    harness.Advance(1.0);
    EXPECT_EQ(Coins().UnclaimedValue(), 0);

    testing_support::FolderWrites writes(folder_);
    TopBar& idle = MakeTopBar();
    harness.Frame();
    idle.UpdateCurrencies();
    EXPECT_FALSE(idle.coinsViewer->IsPerformingAnimations());
    harness.Advance(3.0);
    EXPECT_EQ(idle.coinsViewer->displayText->text(), "40");
    EXPECT_TRUE(writes.Take().empty());
}

}  // namespace
}  // namespace quobble

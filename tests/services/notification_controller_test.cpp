/*
 * Checks the notifications that Notification_Controller schedules, using a
 * DesktopNotificationService whose clock the test sets. A controller's first frame schedules the
 * reminders, with texts made from the missing pieces and the current level, so progress has to be
 * set before StartController. SetPredefinedNotification instead schedules a single entry from the
 * controller's own list.
 */
#include <gtest/gtest.h>

#include <set>

#include "common/NotificationService.h"
#include "core/Boards.h"
#include "core/Game.h"
#include "engine/core/GameObject.h"
#include "persistence/Storage.h"
#include "services/Notification_Controller.h"
#include "support/GameFixture.h"
#include "support/Harness.h"

namespace quobble {
namespace {

class NotificationControllerTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        NotificationService::SetShared(&service_);
    }
    void TearDown() override {
        // The shared pointer refers to a member of this fixture, so it is cleared before that
        // member goes.
        NotificationService::SetShared(nullptr);
        GameFixture::TearDown();
    }

    // As entering the scene that holds the controller.
    void StartController() {
        engine::GameObject::Create("Notification_Controller").AddComponent<Notification_Controller>();
        harness_.Frame();
    }

    // Gives the pieces in the board's order, then places the first unplaced one until none is
    // left. The list is read anew on each turn because placing shortens it.
    void PlacePieces(int count) {
        BoardsStorage& boards = Game::Storage().BoardsStorage;
        const BoardsData& board = *Game::CurrentBoardData();
        boards.GivePuzzlePieceRewards(count, board.boardwidth, board.boardheight, board.piecesorder);
        while (!boards.UnplacedPieces().empty()) boards.PlacePiece(boards.UnplacedPieces()[0]);
    }

    testing_support::Harness harness_;
    int64_t now_ = 5'000'000;
    // Reads now_ on each call, so a test moves time by changing that field.
    DesktopNotificationService service_{{}, [this] { return now_; }, {}};
};

TEST_F(NotificationControllerTest, EveryStartReplacesTheWeekOfRemindersWithSevenNewOnes) {
    UseDefinition({.boards = {{4, 3}}});
    StartController();
    // The board has 4 x 3 = 12 pieces; placing 5 leaves the 7 named in the texts below.
    PlacePieces(5);
    Game::Storage().ProgressStorage.CheatSetLevel(17);
    // An hour passes between the two starts, so due times left over from the first would not
    // match.
    now_ += 3600;
    StartController();

    const auto& scheduled = service_.Scheduled();
    ASSERT_EQ(scheduled.size(), Notification_Controller::ReminderDelays.size());
    std::set<int> ids;
    for (size_t i = 0; i < scheduled.size(); ++i) {
        SCOPED_TRACE(i);
        const LocalNotification& n = scheduled[i].notification;
        EXPECT_EQ(scheduled[i].dueTime, now_ + Notification_Controller::ReminderDelays[i]);
        EXPECT_EQ(n.title, "QUOBBLE V");
        EXPECT_EQ(n.message, "There were 7 Missing Pieces of the Puzzle. Tap to complete Level 17 and Finish your job!");
        EXPECT_EQ(n.ticker, "Unfinished puzzle, 7 Pieces left.");
        EXPECT_TRUE(n.sound && n.vibrate && n.light);
        EXPECT_EQ(n.smallIcon, "Custom");
        EXPECT_EQ(n.smallIconColor, glm::vec4(1, 0, 0, 1));
        EXPECT_EQ(n.largeIcon, "app_icon");
        EXPECT_GE(n.id, 0);
        ids.insert(n.id);
    }
    // Fewer ids than reminders would mean that two of them share one.
    EXPECT_EQ(ids.size(), scheduled.size());
    EXPECT_EQ(scheduled.front().dueTime - now_, 84600);  // 23.5 hours, not a whole day
}

TEST_F(NotificationControllerTest, ACompletedBoardStillGetsItsRemindersWithNoneMissing) {
    UseDefinition({.boards = {{2, 2}}});
    PlacePieces(4);
    StartController();
    // All four pieces are placed, so none is missing, yet the full seven reminders are scheduled.
    ASSERT_EQ(service_.Scheduled().size(), 7u);
    EXPECT_EQ(service_.Scheduled()[0].notification.ticker, "Unfinished puzzle, 0 Pieces left.");
}

TEST_F(NotificationControllerTest, APredefinedNotificationCarriesItsDefinition) {
    UseDefinition();
    // No frame runs after this, so the weekly reminders aren't scheduled and the count below is of
    // predefined ones alone.
    auto& controller = engine::GameObject::Create("Controller").AddComponent<Notification_Controller>();
    Notification definition;
    definition.title = "Come back";
    definition.description = "Pieces wait";
    definition.timeInSeconds = 600;
    definition.smallIcon = NotificationIcon::Heart;
    definition.smallIconColor = {0.5f, 0.25f, 1.0f, 1.0f};
    definition.vibrate = true;
    // The entry under test sits at index 1 behind a default one, so picking the wrong index would
    // show in the title.
    controller.notifications = {Notification{}, definition};

    controller.SetPredefinedNotification(1);
    ASSERT_EQ(service_.Scheduled().size(), 1u);
    const auto& [due, n] = service_.Scheduled()[0];
    EXPECT_EQ(due, now_ + 600);
    EXPECT_EQ(n.title, "Come back");
    EXPECT_EQ(n.message, "Pieces wait");
    EXPECT_EQ(n.ticker, "Pieces wait");
    EXPECT_EQ(n.smallIcon, "Heart");
    EXPECT_EQ(n.smallIconColor, definition.smallIconColor);
    EXPECT_FALSE(n.sound);
    EXPECT_TRUE(n.vibrate);
    EXPECT_FALSE(n.light);
    EXPECT_EQ(n.largeIcon, "app_icon");

    // One below the list and one past its two entries: each must log one error and schedule
    // nothing.
    for (const int index : {-1, 2}) {
        SCOPED_TRACE(index);
        harness_.log().Clear();
        controller.SetPredefinedNotification(index);
        EXPECT_EQ(harness_.log().Count(engine::LogLevel::Error), 1);
    }
    EXPECT_EQ(service_.Scheduled().size(), 1u);
}

}  // namespace
}  // namespace quobble

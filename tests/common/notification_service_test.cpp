/*
 * Tests the desktop notification service: its schedule file, the delivery of what is due, the call
 * of an external notifier and the handling of damaged files. A restart of the game is played by
 * calling Service() again, since each call builds a new object on the same file. Time is the
 * member now_, which the service reads through a lambda, so a test moves the clock by changing it.
 * Results are read from the schedule, from captured log lines or from files the notifier writes.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "common/NotificationService.h"
#include "common/SaveFile.h"
#include "engine/core/Log.h"

namespace quobble {
namespace {

namespace fs = std::filesystem;

// The process id in the name keeps test runs going on at the same time out of each other's
// folders.
fs::path ScratchFolder(const std::string& name) {
    const auto folder = fs::temp_directory_path() / ("quobble_notify_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Gives most fields a recognisable value so that one lost in the file shows up. The id is 7 for
// each reminder, so the tests with several also show that equal ids do not replace one another.
LocalNotification Reminder(const std::string& title, int64_t delay) {
    LocalNotification n;
    n.id = 7;
    n.delaySeconds = delay;
    n.title = title;
    n.message = "message of " + title;
    n.ticker = "ticker";
    n.sound = true;
    n.smallIcon = "Custom";
    n.smallIconColor = {1, 0, 0, 1};
    n.largeIcon = "app_icon";
    return n;
}

class DesktopNotificationServiceTest : public ::testing::Test {
protected:
    void SetUp() override { folder_ = ScratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name()); }
    void TearDown() override {
        quobble::SaveFile::WaitForWrites();  // no schedule lands in the folder as it goes
        fs::remove_all(folder_);
    }

    // The lambda holds this, so a service must not outlive the fixture, and one already created
    // sees later changes of now_.
    DesktopNotificationService Service(std::vector<std::string> show = {}) {
        return DesktopNotificationService(folder_ / DesktopNotificationService::FileName, [this] { return now_; },
                                          std::move(show));
    }

    fs::path folder_;
    int64_t now_ = 1'000'000;
};

TEST_F(DesktopNotificationServiceTest, TheScheduleOutlivesTheGameWithEveryField) {
    // The service is a temporary and gone at the end of the statement, so the next one can know
    // the reminder only from the file.
    Service().Schedule(Reminder("A", 3600));
    auto restarted = Service();
    ASSERT_EQ(restarted.Scheduled().size(), 1u);
    const auto& entry = restarted.Scheduled()[0];
    EXPECT_EQ(entry.dueTime, now_ + 3600);
    EXPECT_EQ(entry.notification.id, 7);
    EXPECT_EQ(entry.notification.title, "A");
    EXPECT_EQ(entry.notification.message, "message of A");
    EXPECT_EQ(entry.notification.ticker, "ticker");
    EXPECT_TRUE(entry.notification.sound);
    // Reminder leaves vibrate alone, so this checks that a flag that is off comes back as off.
    EXPECT_FALSE(entry.notification.vibrate);
    EXPECT_EQ(entry.notification.smallIcon, "Custom");
    EXPECT_EQ(entry.notification.smallIconColor, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(entry.notification.largeIcon, "app_icon");

    restarted.CancelAll();
    EXPECT_TRUE(Service().Scheduled().empty());
}

TEST_F(DesktopNotificationServiceTest, WhatCameDueIsShownOnceEarliestFirstAndTheRestWaits) {
    {
        auto service = Service();
        service.Schedule(Reminder("later", 200));
        service.Schedule(Reminder("second", 100));
        service.Schedule(Reminder("first", 50));
        service.Schedule(Reminder("next week", 604800));
    }
    // The clock now stands at 1,000,200. The reminder with delay 200 is due at exactly that second
    // and must be shown, while next week is due only at 1,604,800.
    now_ += 200;
    engine::LogCapture log;
    Service().DeliverDue();
    std::vector<std::string> shown;
    for (const auto& line : log.Lines()) shown.push_back(line.text);
    // All captured lines are compared, so any further message during the delivery would fail the
    // test too.
    EXPECT_EQ(shown, (std::vector<std::string>{"Notification: first - message of first",
                                               "Notification: second - message of second",
                                               "Notification: later - message of later"}));

    log.Clear();
    // A new service again, so that what was shown must also be gone from the file and not just
    // from memory.
    auto again = Service();
    again.DeliverDue();
    EXPECT_TRUE(log.Lines().empty());
    ASSERT_EQ(again.Scheduled().size(), 1u);
    EXPECT_EQ(again.Scheduled()[0].notification.title, "next week");
}

// The desktop's notifier gets the texts as separate arguments that no shell reads.
TEST_F(DesktopNotificationServiceTest, TheDesktopNotifierGetsTheTextsAsAnArgumentVector) {
    const auto notifier = folder_ / "notifier";
    const auto received = folder_ / "received";
    {
        // The block closes the script before it is started, because Linux refuses to execute a
        // file that is still open for writing.
        std::ofstream script(notifier);
        // The script writes the number of its arguments and then each of them, followed by a bar.
        // It fills a .part file and renames it at the end, so once the file received exists it is
        // complete.
        script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << received.string() << ".part'\nmv '"
               << received.string() << ".part' '" << received.string() << "'\n";
    }
    fs::permissions(notifier, fs::perms::owner_all);
    // The title starts like an option and contains a command substitution. If a shell interpreted
    // it, the file pwned would appear.
    const std::string title = "-x $(touch " + (folder_ / "pwned").string() + ")";
    Service({notifier.string()}).Schedule(Reminder(title, 0));
    Service({notifier.string()}).DeliverDue();

    // The notifier is a process of its own, so its output may come later; the loop waits up to 500
    // * 10 ms = 5 seconds.
    for (int i = 0; i < 500 && !fs::exists(received); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(received);
    // Three arguments are expected: the --, which ends the options so that -x counts as text, then
    // the title and the message, both unchanged.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "3|--|" + title + "|message of " + title + "|");
    EXPECT_FALSE(fs::exists(folder_ / "pwned"));
}

TEST_F(DesktopNotificationServiceTest, WithoutTheNotifierTheLogLineIsAllAndNothingFails) {
    Service({"quobble-no-such-notifier"}).Schedule(Reminder("A", 0));
    engine::LogCapture log;
    Service({"quobble-no-such-notifier"}).DeliverDue();
    // A notifier that cannot be found is no error: the log line alone counts as delivery.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0);
    EXPECT_TRUE(log.Contains("Notification: A - message of A"));
}

TEST_F(DesktopNotificationServiceTest, AnUnreadableScheduleIsKeptAsideAndANewOneStarts) {
    const struct {
        const char* name;
        const char* contents;
    } cases[] = {
        {"not JSON", "{\"notifications\": [ broken"},
        {"no list", "{\"other\": 1}"},
        {"a list alone", "[]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A write still pending from the previous case could otherwise land in the fresh folder.
        // Emptying it also makes the file kept aside end in -1 each time.
        quobble::SaveFile::WaitForWrites();
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        const fs::path file = folder_ / DesktopNotificationService::FileName;
        // The stream is a temporary, closed at the end of the statement, so the contents are on
        // disk before the service opens the file.
        std::ofstream(file) << c.contents;
        engine::LogCapture log;
        auto service = Service();
        service.Schedule(Reminder("A", 10));
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
        std::ifstream kept(file.string() + ".unreadable-1");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.contents);
        // Only the new reminder is there, so the file was begun afresh after the old one had been
        // set aside.
        EXPECT_EQ(Service().Scheduled().size(), 1u);
    }
}

TEST_F(DesktopNotificationServiceTest, EntriesWithoutTimeOrTextsAreDroppedAndTheOthersKept) {
    const fs::path file = folder_ / DesktopNotificationService::FileName;
    // Of the six entries two survive, those due at 5 and 6. The other four lack a time, have a
    // text as time, lack a title or are no object at all, and each costs one warning.
    std::ofstream(file) << R"({"notifications": [
        {"due": 5, "title": "kept", "message": "m"},
        {"title": "no time", "message": "m"},
        {"due": "soon", "title": "bad time", "message": "m"},
        {"due": 5, "message": "no title"},
        3,
        {"due": 6, "title": "colour beyond a float", "message": "m", "smallIconColor": [1e300, 0, 0, 1]}
    ]})";
    engine::LogCapture log;
    auto service = Service();
    ASSERT_EQ(service.Scheduled().size(), 2u);
    EXPECT_EQ(service.Scheduled()[0].notification.title, "kept");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 4);
    // An optional detail out of its range falls back to its default, as a missing one does.
    EXPECT_EQ(service.Scheduled()[1].notification.smallIconColor, glm::vec4(1.0f));
}

}  // namespace
}  // namespace quobble

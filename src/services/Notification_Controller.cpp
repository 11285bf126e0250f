/*
 * Builds local notifications and hands them to the shared NotificationService. Installation first
 * lets a desktop service deliver what is due, then registers a scene listener that creates the
 * controller in scenes with the given build index. When that controller starts, it cancels
 * whatever was scheduled and queues one progress reminder per delay, with counts read from storage
 * at that moment. Entries of the predefined list take a separate path, by index, and share the id
 * generator and the large icon.
 */
#include "services/Notification_Controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <random>

#include "common/NotificationService.h"
#include "core/Boards.h"
#include "core/Game.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "persistence/Storage.h"

namespace quobble {
namespace {

constexpr const char* LargeIcon = "app_icon";

// Ids come from a generator of their own, so that scheduling never shifts the game's seeded draws.
int NewId() {
    // Seeded once, on the first call, and kept for the life of the program. The range keeps ids
    // non-negative.
    static engine::RandomGenerator ids(std::random_device{}());
    return ids.Range(0, 2147483647);
}

// The cells of the current board less the pieces stored as placed: a 6 by 8 board with 40 placed
// gives 8.
int MissingPieces() {
    const BoardsData* board = Game::CurrentBoardData();
    if (!board) {
        engine::LogWarning("Notification_Controller: no current board, the reminders count no missing pieces");
        return 0;
    }
    // Made signed, so that more placed pieces than cells gives a negative difference, which the
    // clamp below turns into 0.
    const int placed = static_cast<int>(Game::Storage().BoardsStorage.PlacedPieces().size());
    return std::max(0, board->boardwidth * board->boardheight - placed);
}

}  // namespace

void Notification_Controller::Start() {
    // Must come before the scheduling: the new reminders get fresh random ids and could not
    // replace the old ones, so each start would add to the pile.
    NotificationService::Shared().CancelAll();
    for (const int delay : ReminderDelays) SetCustomizedProgressNotification(delay);
}

// The piece count and the level are written into the text now, not at delivery, so the reminders
// of one start show the same numbers whatever their delay.
LocalNotification Notification_Controller::ProgressReminder(int delay) {
    const int missing = MissingPieces();
    const int level = Game::Storage().ProgressStorage.CurrentLevel();
    LocalNotification reminder;
    reminder.id = NewId();
    reminder.delaySeconds = delay;
    reminder.title = "QUOBBLE V";
    reminder.message = fmt::format(
        "There were {} Missing Pieces of the Puzzle. Tap to complete Level {} and Finish your job!", missing, level);
    reminder.ticker = fmt::format("Unfinished puzzle, {} Pieces left.", missing);
    reminder.sound = reminder.vibrate = reminder.light = true;
    reminder.smallIcon = kNotificationIconNames.Name(NotificationIcon::Custom);
    reminder.smallIconColor = {1.0f, 0.0f, 0.0f, 1.0f};
    reminder.largeIcon = LargeIcon;
    return reminder;
}

void Notification_Controller::SetCustomizedProgressNotification(int delay) {
    NotificationService::Shared().Schedule(ProgressReminder(delay));
}

// An index outside the list is logged and schedules nothing.
void Notification_Controller::SetPredefinedNotification(int index) {
    if (index < 0 || index >= static_cast<int>(notifications.size())) {
        engine::LogError(fmt::format("SetPredefinedNotification: there is no notification {}, {} are defined", index,
                                     notifications.size()));
        return;
    }
    const Notification& definition = notifications[static_cast<size_t>(index)];
    LocalNotification notification;
    notification.id = NewId();
    notification.delaySeconds = definition.timeInSeconds;
    notification.title = definition.title;
    notification.message = definition.description;
    // The description serves as both the message and the ticker.
    notification.ticker = definition.description;
    notification.sound = definition.sound;
    notification.vibrate = definition.vibrate;
    notification.light = definition.led;
    notification.smallIcon = kNotificationIconNames.Name(definition.smallIcon);
    notification.smallIconColor = definition.smallIconColor;
    notification.largeIcon = LargeIcon;
    NotificationService::Shared().Schedule(notification);
}

void InstallNotificationController(std::vector<Notification> definitions, int sceneBuildIndex) {
    // Other services make the cast null and are skipped. This comes before a controller from the
    // listener below can start, because its Start cancels everything scheduled.
    if (auto* desktop = dynamic_cast<DesktopNotificationService*>(&NotificationService::Shared())) desktop->DeliverDue();
    // The listener owns the definitions and outlives this call; each controller it creates
    // receives its own copy.
    engine::SceneManager::OnSceneLoaded([definitions = std::move(definitions), sceneBuildIndex](engine::Scene& scene) {
        if (scene.buildIndex() != sceneBuildIndex) return;
        auto& controller = engine::GameObject::Create("Notification_Controller").AddComponent<Notification_Controller>();
        // Start reads only ReminderDelays, so the list can be set after the component is added.
        controller.notifications = definitions;
    });
}

}  // namespace quobble

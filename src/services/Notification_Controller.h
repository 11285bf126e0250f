#pragma once
#include <array>
#include <vector>

#include "core/Notification.h"
#include "engine/core/Component.h"

namespace quobble {

struct LocalNotification;

// Keeps a week of reminders scheduled: every time its scene starts, the reminders scheduled before
// are cancelled and seven new ones tell how many pieces of the current puzzle are still missing.
class Notification_Controller : public engine::Component {
public:
    // 23.5 hours for the first, then whole days up to a week.
    static constexpr std::array<int, 7> ReminderDelays{84600, 172800, 259200, 345600, 432000, 518400, 604800};

    std::vector<Notification> notifications;

    void Start() override;

    // Schedules the missing-pieces reminder, `delay` seconds from now.
    void SetCustomizedProgressNotification(int delay);
    // Schedules notifications[index].
    void SetPredefinedNotification(int index);

    // The reminder's texts as they would be scheduled now.
    static LocalNotification ProgressReminder(int delay);
};

// Gives every scene with this build index its Notification_Controller with these definitions, and
// shows what came due since the game last ran. Called once at start-up.
void InstallNotificationController(std::vector<Notification> definitions, int sceneBuildIndex);

}  // namespace quobble

#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace quobble {

// One local notification as the game hands it to the service.
struct LocalNotification {
    int id = 0;
    int64_t delaySeconds = 0;  // from the moment it is scheduled
    std::string title;
    std::string message;
    std::string ticker;  // the one-line text of the status bar
    bool sound = false;
    bool vibrate = false;
    bool light = false;
    std::string smallIcon;  // the name of the service's small-icon choice
    glm::vec4 smallIconColor{1.0f};
    std::string largeIcon;
};

// The device's local-notification service.
class NotificationService {
public:
    virtual ~NotificationService() = default;
    virtual void Schedule(const LocalNotification& notification) = 0;
    // Cancels every notification the game has scheduled.
    virtual void CancelAll() = 0;

    // The service the game uses: the desktop's, unless a test put another one in.
    static NotificationService& Shared();
    // nullptr goes back to the desktop's service.
    static void SetShared(NotificationService* service);
};

// The desktop has no notification service that outlives the game, so the schedule is kept in a JSON
// file of the data folder, and what has come due is shown on the next start: as a log line, and
// through notify-send when the desktop has it.
class DesktopNotificationService : public NotificationService {
public:
    static constexpr const char* FileName = "notification-schedule.json";

    struct Entry {
        int64_t dueTime = 0;  // seconds since the epoch
        LocalNotification notification;
    };
    using Clock = std::function<int64_t()>;  // now, in seconds since the epoch

    // An empty file path means the schedule file of the data folder in use at each call.
    explicit DesktopNotificationService(std::filesystem::path file = {}, Clock clock = SystemClock,
                                        std::vector<std::string> showCommand = {"notify-send"});

    void Schedule(const LocalNotification& notification) override;
    void CancelAll() override;
    // Shows every scheduled notification whose time has come, the earliest first, and drops them
    // from the schedule.
    void DeliverDue();

    // The schedule, in the order it was made.
    const std::vector<Entry>& Scheduled();

    static int64_t SystemClock();

private:
    std::filesystem::path File() const;
    // Reads the file when it is not the one read last (the data folder may have changed).
    void Load();
    void Save() const;
    void Show(const LocalNotification& notification) const;

    std::filesystem::path _file;
    Clock _clock;
    std::vector<std::string> _showCommand;
    std::filesystem::path _loadedFile;
    std::vector<Entry> _entries;
};

}  // namespace quobble

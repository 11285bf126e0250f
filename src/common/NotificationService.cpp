/*
 * Keeps a schedule of local notifications in a JSON file and shows those that have come due when
 * DeliverDue is called. The public operations on the schedule first call Load, which reads the
 * file only when its path has changed, then work on _entries in memory and write the whole list
 * back through Save when they change it. ToJson and FromJson have to agree on the keys. Shared
 * gives out one desktop service for the process, unless SetShared has put another in its place.
 */
#include "common/NotificationService.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <system_error>

#include "common/DataFolder.h"
#include "common/ProcessLauncher.h"
#include "common/SaveFile.h"
#include "engine/core/Log.h"

namespace quobble {
namespace {

constexpr std::size_t MaxFileBytes = 1 << 20;

// Not owned: a service set here must live until it is replaced or reset with nullptr.
NotificationService* shared = nullptr;

// delaySeconds is left out, because the absolute due time already contains it; an entry read back
// has a delay of 0.
nlohmann::json ToJson(const DesktopNotificationService::Entry& entry) {
    const LocalNotification& n = entry.notification;
    return {{"id", n.id},
            {"due", entry.dueTime},
            {"title", n.title},
            {"message", n.message},
            {"ticker", n.ticker},
            {"sound", n.sound},
            {"vibrate", n.vibrate},
            {"light", n.light},
            {"smallIcon", n.smallIcon},
            {"smallIconColor", {n.smallIconColor.r, n.smallIconColor.g, n.smallIconColor.b, n.smallIconColor.a}},
            {"largeIcon", n.largeIcon}};
}

// Answers false for an entry that lacks its time or its texts; optional details fall back to defaults.
bool FromJson(const nlohmann::json& value, DesktopNotificationService::Entry& entry) {
    if (!value.is_object()) return false;
    const auto due = value.find("due");
    const auto title = value.find("title");
    const auto message = value.find("message");
    // Checked before anything is assigned, so a refused entry is left as it was.
    if (due == value.end() || !due->is_number_integer() || title == value.end() || !title->is_string() ||
        message == value.end() || !message->is_string())
        return false;
    LocalNotification& n = entry.notification;
    entry.dueTime = due->get<int64_t>();
    n.title = title->get<std::string>();
    n.message = message->get<std::string>();
    // A detail of the wrong type counts as missing and does not cost the whole entry.
    const auto text = [&](const char* key) {
        const auto it = value.find(key);
        return it != value.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    const auto flag = [&](const char* key) {
        const auto it = value.find(key);
        return it != value.end() && it->is_boolean() && it->get<bool>();
    };
    const auto id = value.find("id");
    n.id = id != value.end() && id->is_number_integer() ? id->get<int>() : 0;
    n.ticker = text("ticker");
    n.smallIcon = text("smallIcon");
    n.largeIcon = text("largeIcon");
    n.sound = flag("sound");
    n.vibrate = flag("vibrate");
    n.light = flag("light");
    const auto colour = value.find("smallIconColor");
    // The colour is taken whole or not at all: [1, 0.5, 0, 2] has a part above 1, so the default
    // white stays.
    if (colour != value.end() && colour->is_array() && colour->size() == 4 &&
        std::all_of(colour->begin(), colour->end(),
                    [](const auto& c) { return c.is_number() && c.template get<double>() >= 0.0 && c.template get<double>() <= 1.0; }))
        n.smallIconColor = {(*colour)[0].get<float>(), (*colour)[1].get<float>(), (*colour)[2].get<float>(),
                            (*colour)[3].get<float>()};
    return true;
}

}  // namespace

NotificationService& NotificationService::Shared() {
    static DesktopNotificationService desktop;
    return shared ? *shared : desktop;
}

void NotificationService::SetShared(NotificationService* service) { shared = service; }

DesktopNotificationService::DesktopNotificationService(std::filesystem::path file, Clock clock,
                                                       std::vector<std::string> showCommand)
    : _file(std::move(file)), _clock(std::move(clock)), _showCommand(std::move(showCommand)) {}

int64_t DesktopNotificationService::SystemClock() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::filesystem::path DesktopNotificationService::File() const {
    // Worked out at each call, so that a change of the data folder takes effect without a new
    // service.
    return _file.empty() ? DataFolder::Path() / FileName : _file;
}

void DesktopNotificationService::Schedule(const LocalNotification& notification) {
    Load();
    // A negative delay counts as 0. At time 1000 a delay of 60 is stored as 1060, so the wait goes
    // on while the game is closed.
    _entries.push_back({_clock() + std::max<int64_t>(0, notification.delaySeconds), notification});
    Save();
}

void DesktopNotificationService::CancelAll() {
    Load();
    _entries.clear();
    Save();
}

void DesktopNotificationService::DeliverDue() {
    Load();
    // Read once, so that all entries are measured against the same moment.
    const int64_t now = _clock();
    std::vector<Entry> due;
    std::erase_if(_entries, [&](const Entry& entry) {
        // An entry due exactly now is delivered. Due entries are copied to the side while they are
        // removed from the schedule; the rest keep their order.
        if (entry.dueTime > now) return false;
        due.push_back(entry);
        return true;
    });
    // With nothing due the file is not written.
    if (due.empty()) return;
    // Stable, so entries with the same due time are shown in the order they were scheduled.
    std::stable_sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) { return a.dueTime < b.dueTime; });
    // Saved first: a notification is shown once, even if showing it goes wrong.
    Save();
    for (const Entry& entry : due) Show(entry.notification);
}

const std::vector<DesktopNotificationService::Entry>& DesktopNotificationService::Scheduled() {
    Load();
    return _entries;
}

void DesktopNotificationService::Load() {
    const std::filesystem::path file = File();
    // For the same path the list in memory counts, and changes made to the file from outside are
    // not noticed.
    if (file == _loadedFile) return;
    // Set before reading, so that a damaged file is handled once and not at every call, and so
    // that Save has its target even when there is no file yet.
    _loadedFile = file;
    _entries.clear();
    if (!SaveFile::Exists(file)) return;
    std::string text;
    std::string error;
    if (!SaveFile::Read(file, MaxFileBytes, text, error)) {
        SaveFile::KeepAsideUnreadable(file, error);
        return;
    }
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    const auto list = document.is_object() ? document.find("notifications") : document.end();
    // Damaged text does not throw but gives a discarded value. That, another top-level type or a
    // missing list all set the file aside and leave the schedule empty.
    if (document.is_discarded() || !document.is_object() || list == document.end() || !list->is_array()) {
        SaveFile::KeepAsideUnreadable(file, "not a JSON object with a \"notifications\" list");
        return;
    }
    // One bad entry is skipped and the others are kept; it disappears from the file with the next
    // Save.
    for (const auto& value : *list) {
        Entry entry;
        if (FromJson(value, entry))
            _entries.push_back(std::move(entry));
        else
            engine::LogWarning("Notifications: dropped a scheduled notification without its time or texts from " +
                               file.string());
    }
}

void DesktopNotificationService::Save() const {
    nlohmann::json list = nlohmann::json::array();
    for (const Entry& entry : _entries) list.push_back(ToJson(entry));
    std::string error;
    // Writes to the path that Load recorded, not to File(), so the entries go back where they came
    // from even if the data folder has changed since. Load must therefore have run first.
    if (!SaveFile::WriteAtomically(_loadedFile, nlohmann::json{{"notifications", list}}.dump(2), error))
        engine::LogError("Notifications: could not save the schedule to " + _loadedFile.string() + ": " + error);
}

void DesktopNotificationService::Show(const LocalNotification& notification) const {
    engine::LogInfo("Notification: " + notification.title + " - " + notification.message);
    // The log line above is written in any case; without a command or its program it is all there
    // is.
    if (_showCommand.empty() || !IsProgramAvailable(_showCommand[0])) return;
    std::vector<std::string> arguments = _showCommand;
    // "--" keeps a title that starts with a dash from being read as an option.
    for (const std::string& argument : {std::string("--"), notification.title, notification.message})
        arguments.push_back(argument);
    std::string error;
    // A failed start is only logged. The entry has already left the saved schedule, so it is not
    // shown again.
    if (!StartProcess(std::move(arguments), error))
        engine::LogWarning("Notification: could not start " + _showCommand[0] + " (" + error + ")");
}

}  // namespace quobble

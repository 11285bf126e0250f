/*
 * Keeps the events both in memory and in a file, with _bytes as the sum of the lines, each counted
 * with its line break. Append normally adds one line to the end of the file, while dropping or
 * removing events rewrites the whole file from memory. File errors are logged and not passed to
 * the caller, and the events in memory stay usable. There is no locking, so calls from several
 * threads must be serialised by the caller.
 */
#include "common/AnalyticsQueue.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <system_error>

#include "common/SaveFile.h"
#include "engine/core/Log.h"

namespace quobble {

AnalyticsQueue::AnalyticsQueue(std::filesystem::path file, std::size_t maxBytes)
    : _file(std::move(file)), _maxBytes(maxBytes) {
    Load();
}

void AnalyticsQueue::Load() {
    if (!SaveFile::Exists(_file)) return;
    std::string content;
    std::string error;
    // A file far beyond the cap is not ours to trust: set it aside rather than read it in.
    if (!SaveFile::Read(_file, 4 * _maxBytes, content, error)) {
        const auto aside = SaveFile::KeepAside(_file, error);
        engine::LogWarning(fmt::format("AnalyticsQueue: could not read the queue ({}), kept it aside as {}", error,
                                       aside ? aside->string() : "nothing"));
        return;
    }
    // False when the file must be rewritten. Without a final line break the next appended event
    // would join the last line and make both unreadable.
    bool clean = content.empty() || content.back() == '\n';
    std::size_t dropped = 0;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        // The false argument turns off exceptions: bad text gives a discarded value, so one broken
        // line does not stop the rest from loading.
        const auto parsed = nlohmann::json::parse(line, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            ++dropped;
            continue;
        }
        _bytes += line.size() + 1;
        _events.push_back(std::move(line));
    }
    if (dropped > 0) {
        engine::LogWarning(fmt::format("AnalyticsQueue: dropped {} unreadable line(s) of {}", dropped, _file.string()));
        clean = false;
    }
    // Possible when the file was written under a larger cap.
    if (_bytes > _maxBytes) {
        MakeRoomFor(0);
        clean = false;
    }
    if (!clean) Rewrite();
}

void AnalyticsQueue::Append(const std::string& event) {
    const std::string line = event + "\n";
    // Checked first, because making room for such an event would empty the queue and still not fit
    // it.
    if (line.size() > _maxBytes) {
        engine::LogWarning(fmt::format("AnalyticsQueue: an event of {} bytes does not fit the queue, dropped", line.size()));
        return;
    }
    if (_bytes + line.size() > _maxBytes) {
        MakeRoomFor(line.size());
        // The file must lose the dropped events before the new line is added, or it would grow
        // past the cap.
        Rewrite();
    }
    _events.push_back(event);
    _bytes += line.size();
    // A rewrite not yet in place would replace the file, and the line with it: write it all again.
    if (SaveFile::WritePending(_file)) {
        Rewrite();
        return;
    }

    // One write() per event: a killed process leaves whole lines behind.
    std::error_code ec;
    std::filesystem::create_directories(_file.parent_path(), ec);
    const int fd = ::open(_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    // A short write counts as a failure. The event stays in _events, so the next successful
    // rewrite puts it in the file.
    const bool written = fd >= 0 && ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    if (fd >= 0) ::close(fd);
    if (!written)
        engine::LogError(fmt::format("AnalyticsQueue: could not write {}, the event is kept in memory only",
                                     _file.string()));
}

// Returns copies and removes nothing; RemoveFront follows once the events have been taken.
std::vector<std::string> AnalyticsQueue::Front(std::size_t count) const {
    const std::size_t n = std::min(count, _events.size());
    return {_events.begin(), _events.begin() + static_cast<std::ptrdiff_t>(n)};
}

// An Append in between may already have dropped some of the events handed out by Front. The caller
// can tell from droppedCount(): if 10 were taken and 3 of them dropped since, only 7 are left to
// remove.
void AnalyticsQueue::RemoveFront(std::size_t count) {
    const std::size_t n = std::min(count, _events.size());
    for (std::size_t i = 0; i < n; ++i) {
        _bytes -= _events.front().size() + 1;
        _events.pop_front();
    }
    if (n > 0) Rewrite();
}

void AnalyticsQueue::Clear() {
    _events.clear();
    _bytes = 0;
    std::error_code error;
    // A file that does not exist is no error here.
    std::filesystem::remove(_file, error);
    if (error) engine::LogError("AnalyticsQueue: could not delete " + _file.string() + ": " + error.message());
}

// Drops the oldest events until a line of lineBytes fits, leaving a quarter of the cap free so that
// a full queue is not rewritten for every new event.
void AnalyticsQueue::MakeRoomFor(std::size_t lineBytes) {
    // With a cap of 1000, a line of 100 bytes gives a target of 750 and one of 400 gives 600. The
    // inner min keeps the unsigned subtraction from wrapping when a line is larger than the cap.
    const std::size_t target = _maxBytes - std::min(_maxBytes, std::max(lineBytes, _maxBytes / 4));
    std::size_t dropped = 0;
    while (!_events.empty() && _bytes > target) {
        _bytes -= _events.front().size() + 1;
        _events.pop_front();
        ++dropped;
    }
    _droppedCount += dropped;
    if (dropped > 0)
        engine::LogWarning(fmt::format("AnalyticsQueue: the queue is full, dropped the {} oldest event(s)", dropped));
}

bool AnalyticsQueue::Rewrite() {
    std::string content;
    // _bytes already counts the line breaks, so the text fits without growing.
    content.reserve(_bytes);
    for (const auto& e : _events) {
        content += e;
        content += '\n';
    }
    std::string error;
    if (SaveFile::WriteAtomically(_file, content, error)) return true;
    engine::LogError("AnalyticsQueue: " + error);
    return false;
}

}  // namespace quobble

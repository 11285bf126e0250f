#pragma once
#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace quobble {

// Events waiting for the collector, one JSON object per line of a file, oldest first. Every event
// is written to the file as it comes, so nothing is lost offline or when the game is killed; events
// leave the file only once the collector has taken them. The file is capped: when it would grow past
// the cap, the oldest events make room.
class AnalyticsQueue {
public:
    static constexpr std::size_t kDefaultMaxBytes = 512 * 1024;

    // Reads what an earlier run left; a torn last line (a crash in mid-write) is dropped.
    explicit AnalyticsQueue(std::filesystem::path file, std::size_t maxBytes = kDefaultMaxBytes);

    // `event` is one JSON object without line breaks.
    void Append(const std::string& event);
    // The oldest `count` events (fewer when the queue is shorter).
    std::vector<std::string> Front(std::size_t count) const;
    // Forgets the oldest `count` events and rewrites the file.
    void RemoveFront(std::size_t count);
    // Forgets every event and deletes the file.
    void Clear();

    std::size_t Size() const { return _events.size(); }
    bool Empty() const { return _events.empty(); }
    // Bytes the queue takes in its file.
    std::size_t Bytes() const { return _bytes; }
    const std::filesystem::path& file() const { return _file; }
    // Events dropped so far to keep the cap, counted from the front.
    std::size_t droppedCount() const { return _droppedCount; }

private:
    void Load();
    bool Rewrite();
    void MakeRoomFor(std::size_t lineBytes);

    std::filesystem::path _file;
    std::size_t _maxBytes;
    std::deque<std::string> _events;
    std::size_t _bytes = 0;
    std::size_t _droppedCount = 0;
};

}  // namespace quobble

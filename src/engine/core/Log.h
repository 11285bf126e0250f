#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The platform log. Messages are kept exactly as the game writes them (colour tags included);
// the default sink prints them to stderr, the tags as colours on a terminal and left out elsewhere.
using LogSink = std::function<void(LogLevel, std::string_view)>;

void LogInfo(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void Log(LogLevel level, std::string_view message);

// Replaces the sink; an empty function restores the stderr sink. Returns the previous sink.
LogSink SetLogSink(LogSink sink);
// Messages below this level are dropped (the default keeps everything).
void SetMinimumLogLevel(LogLevel level);

const char* LogLevelName(LogLevel level);

// Collects every log line while it lives, for tests and tools; restores the previous sink after.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    explicit LogCapture(bool alsoPrint = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;                  // a line equal to text
    bool ContainsSubstring(std::string_view fragment) const;     // a line containing fragment
    int Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    LogSink previous_;
    bool alsoPrint_;
};

}  // namespace engine

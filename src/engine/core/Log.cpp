/*
 * Passes messages at or above the minimum level to one process-wide sink, by default a writer to
 * stderr. Replacing the sink returns the former one, and LogCapture uses this to collect messages
 * during its lifetime and then put the former sink back. Nested captures therefore have to end in
 * reverse order of creation.
 */
#include "engine/core/Log.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "engine/text/RichText.h"

namespace engine {
namespace {

// The colour tags as the terminal's own colours (24-bit) and bold; the rest as written.
std::string TerminalText(std::string_view message) {
    const Color plain = Colors::white;
    std::string out;
    for (const TextRun& run : ParseRichText(message, plain, 0.0f)) {
        // White stands for "no colour", so text tagged white also appears in the terminal's
        // default colour.
        const bool coloured = run.color != plain;
        // Channels are scaled from 0..1 and rounded: 0.5 gives 127.5 and is sent as 128.
        if (coloured)
            out += fmt::format("\x1b[38;2;{};{};{}m", std::lround(run.color.r * 255), std::lround(run.color.g * 255),
                               std::lround(run.color.b * 255));
        if (run.bold) out += "\x1b[1m";
        out += EncodeUtf8(run.text);
        // This code clears colour and bold together, so each run sets its own style from scratch.
        if (run.bold || coloured) out += "\x1b[0m";
    }
    return out;
}

// A terminal shows the tags as colours; a file or a pipe gets the plain text.
void StderrSink(LogLevel level, std::string_view message) {
    const std::string text = ::isatty(STDERR_FILENO) == 1 ? TerminalText(message) : StripRichText(message);
    std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), text.c_str());
}

LogSink& CurrentSink() {
    // Built on first use, so logging works even during static initialisation elsewhere.
    static LogSink sink = StderrSink;
    return sink;
}

LogLevel& MinimumLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log(LogLevel level, std::string_view message) {
    // Relies on the levels being numbered by rising severity.
    if (static_cast<int>(level) < static_cast<int>(MinimumLevel())) return;
    CurrentSink()(level, message);
}

void LogInfo(std::string_view message) { Log(LogLevel::Info, message); }
void LogWarning(std::string_view message) { Log(LogLevel::Warning, message); }
void LogError(std::string_view message) { Log(LogLevel::Error, message); }

LogSink SetLogSink(LogSink sink) {
    LogSink previous = CurrentSink();
    // An empty sink brings back the stderr writer, so Log can call the current sink without
    // checking it.
    CurrentSink() = sink ? std::move(sink) : LogSink(StderrSink);
    return previous;
}

void SetMinimumLogLevel(LogLevel level) { MinimumLevel() = level; }

LogCapture::LogCapture(bool alsoPrint) : alsoPrint_(alsoPrint) {
    // The sink holds this object's address, so the object must stay in place until its destructor
    // runs.
    previous_ = SetLogSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
        if (alsoPrint_ && previous_) previous_(level, text);
    });
}

LogCapture::~LogCapture() { SetLogSink(previous_); }

// Compares the whole message, including any rich-text tags, which are stored as logged.
bool LogCapture::Contains(std::string_view text) const {
    for (const auto& line : lines_)
        if (line.text == text) return true;
    return false;
}

bool LogCapture::ContainsSubstring(std::string_view fragment) const {
    for (const auto& line : lines_)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& line : lines_)
        if (line.level == level) ++n;
    return n;
}

}  // namespace engine

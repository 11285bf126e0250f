#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace {

// Logs one line through the default sink with stderr on `fd`, and answers what came out on `readFd`.
std::string LoggedThrough(int fd, int readFd) {
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(fd, STDERR_FILENO);
    const engine::LogSink previous = engine::SetLogSink({});
    engine::LogInfo("<color=#95ff5c>Loading current level 3</color> of <color=yellow>20</color>");
    std::fflush(stderr);
    engine::SetLogSink(previous);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    ::close(fd);
    std::string out;
    char buffer[512];
    for (ssize_t got; (got = ::read(readFd, buffer, sizeof buffer)) > 0;) {
        out.append(buffer, static_cast<std::size_t>(got));
        if (out.find('\n') != std::string::npos) break;
    }
    ::close(readFd);
    return out.substr(0, out.find_first_of("\r\n"));
}

// The colour tags that the log calls carry become the terminal's colours there, and plain text in
// a file or a pipe; a log capture sees them as written.
TEST(LogSinkTest, ColourTagsAreColoursOnATerminalAndPlainElsewhere) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    EXPECT_EQ(LoggedThrough(pipeFds[1], pipeFds[0]), "[info] Loading current level 3 of 20");

    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    EXPECT_EQ(LoggedThrough(slave, master),
              "[info] \x1b[38;2;149;255;92mLoading current level 3\x1b[0m of \x1b[38;2;255;255;0m20\x1b[0m");

    engine::LogCapture capture;
    engine::LogInfo("<color=#95ff5c>Ready</color>");
    EXPECT_TRUE(capture.Contains("<color=#95ff5c>Ready</color>"));
}

}  // namespace

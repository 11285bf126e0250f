/*
 * Checks that DesktopUrlOpener passes a URL to the given command and reports failure through its
 * return value and the error log. A small script takes the opener's place and records what it
 * received in a scratch folder. Because the script runs as its own process, the test waits for
 * that record before comparing it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "common/UrlOpener.h"
#include "engine/core/Log.h"

namespace quobble {
namespace {

std::filesystem::path ScratchFolder(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() / ("quobble_url_" + name + "_" + std::to_string(::getpid()));
    // A record left by an earlier run with the same process id would end the wait at once with old
    // contents.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::string ReadWhenWritten(const std::filesystem::path& file) {
    // Waits at most 500 x 10 ms, five seconds; if nothing appears, the read gives an empty string
    // and the comparison fails instead of hanging.
    for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A stand-in for the desktop's opener that writes down the arguments it was given.
TEST(DesktopUrlOpener, HandsTheUrlOverAsOneArgumentThatNoShellEverReads) {
    const auto folder = ScratchFolder("args");
    const auto opener = folder / "opener";
    const auto received = folder / "received";
    {
        std::ofstream script(opener);
        // printf repeats its format for each argument, so one argument gives "1|url|" and two
        // would give "2|a|b|". The mv makes the record appear only once it is complete.
        script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << received.string() << ".part'\nmv '" << received.string()
               << ".part' '" << received.string() << "'\n";
    }
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);

    const std::string url = "mailto:a@b.example?subject=Request data deletion&body=x;touch '" +
                            (folder / "pwned").string() + "' $(touch " + (folder / "pwned2").string() + ")";
    EXPECT_TRUE(DesktopUrlOpener(std::vector<std::string>{opener.string()}).Open(url));
    EXPECT_EQ(ReadWhenWritten(received), "1|" + url + "|");
    EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
    EXPECT_FALSE(std::filesystem::exists(folder / "pwned2"));
    std::filesystem::remove_all(folder);
}

TEST(DesktopUrlOpener, AMissingOpenerIsLoggedAndTheGameGoesOn) {
    engine::LogCapture log;
    EXPECT_FALSE(DesktopUrlOpener(std::vector<std::string>{"/nonexistent/quobble-opener"}).Open("https://example.com/"));
    // With no command at all there is nothing to start, yet this too must return false and log the
    // second error.
    EXPECT_FALSE(DesktopUrlOpener(std::vector<std::string>{}).Open("https://example.com/"));
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.ContainsSubstring("Could not open https://example.com/: the URL opener /nonexistent/quobble-opener "
                                      "could not be started"));
}

}  // namespace
}  // namespace quobble

/*
 * Checks where the game's data folder lies, both by default and when one was chosen. The default
 * depends on HOME and XDG_DATA_HOME, so the tests set these through ScopedEnv, which puts the
 * former values back at the end of its scope. A chosen folder is state shared by the whole process
 * and has to be cleared again with an empty path.
 */
#include "common/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "persistence/TempFolder.h"

using quobble::DataFolder;

namespace {

// Sets or clears an environment variable for the test's lifetime.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string, because the pointer from getenv may no longer be valid once the
        // variable is changed.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept and the destructor still uses it, so the name must outlive the
    // object; string literals do.
    const char* name_;
    // Empty means the variable was not set, which is different from set to an empty text, so the
    // destructor unsets it in that case.
    std::optional<std::string> old_;
};

TEST(DataFolderTest, DefaultIsTheUsersDataFolder) {
    const struct {
        const char* xdg;
        const char* expected;
    } cases[] = {
        {"/srv/data", "/srv/data/quobble"},
        {nullptr, "/home/player/.local/share/quobble"},
        {"", "/home/player/.local/share/quobble"},
        {"relative/data", "/home/player/.local/share/quobble"},  // relative paths are invalid there
    };
    ScopedEnv home("HOME", "/home/player");
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DataFolder::DefaultPath(), c.expected) << (c.xdg ? c.xdg : "unset");
    }
}

TEST(DataFolderTest, AChosenFolderIsCreatedWhenFirstAskedFor) {
    testing_support::TempFolder temp;
    // Two levels that do not exist yet, so the missing parent has to be created as well.
    const auto chosen = temp / "saves/quobble";
    DataFolder::Set(chosen);
    EXPECT_EQ(DataFolder::Path(), chosen);
    EXPECT_TRUE(std::filesystem::is_directory(chosen));
    DataFolder::Set({});
    ScopedEnv xdg("XDG_DATA_HOME", (temp / "xdg").c_str());
    EXPECT_EQ(DataFolder::Path(), temp / "xdg/quobble");
}

}  // namespace

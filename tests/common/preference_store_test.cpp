/*
 * Pins down how PreferenceStore behaves across instances that share one file. The tests work in a
 * TempFolder and judge the outcome through a second store, the raw text on disk or the captured
 * log. Changes have to reach the file while the store that made them is still alive, since some
 * checks reopen it at once.
 */
#include "common/PreferenceStore.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "persistence/TempFolder.h"

using namespace quobble;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

TEST(PreferenceStoreTest, ValuesSurviveAReopenAndAbsentKeysReadAsZero) {
    TempFolder folder;
    const auto file = folder / PreferenceStore::FileName;
    {
        PreferenceStore store(file);
        EXPECT_EQ(store.GetInt("Coins"), 0);
        EXPECT_EQ(store.GetFloat("sounds"), 0.0f);
        store.SetInt("Coins", 120);
        // Widened to double, 0.3f is about 0.300000012, so a plain conversion would write those
        // extra digits and fail the text check below.
        store.SetFloat("sounds", 0.3f);
        store.SetInt("TutorialPhase", 2);
        store.DeleteKey("TutorialPhase");
    }
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("Coins"), 120);
    EXPECT_EQ(reopened.GetFloat("sounds"), 0.3f);
    EXPECT_FALSE(reopened.HasKey("TutorialPhase"));
    // Each kind reads as its own: an integer key read as a float is that number, not the reverse.
    EXPECT_EQ(reopened.GetFloat("Coins"), 120.0f);
    EXPECT_EQ(reopened.GetInt("sounds"), 0);
    // The file stays readable by people: the float is written as 0.3.
    EXPECT_NE(ReadFile(file).find("\"sounds\": 0.3\n"), std::string::npos) << ReadFile(file);
    reopened.DeleteAll();
    EXPECT_FALSE(PreferenceStore(file).HasKey("Coins"));
}

TEST(PreferenceStoreTest, ADamagedFileIsKeptAsideAndTheDefaultsAreUsed) {
    // In order: a cut-off object, an array at the top level, a string value, 2^32, which no 32-bit
    // integer holds, and an empty file.
    const char* damaged[] = {"{\"Coins\": 12", "[1, 2]", "{\"Coins\": \"many\"}", "{\"Coins\": 4294967296}", ""};
    for (const char* contents : damaged) {
        TempFolder folder;
        const auto file = folder / PreferenceStore::FileName;
        WriteFile(file, contents);
        // The capture starts before the store is built because the warning comes from its
        // constructor.
        engine::LogCapture log;
        PreferenceStore store(file);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << contents;
        EXPECT_TRUE(log.ContainsSubstring("kept it as preferences.json.unreadable-1")) << contents;
        EXPECT_EQ(store.GetInt("Coins"), 0) << contents;
        store.SetInt("Coins", 3);
        // The write above must leave the set-aside copy byte for byte as it was.
        EXPECT_EQ(ReadFile(folder / "preferences.json.unreadable-1"), contents);
        EXPECT_EQ(PreferenceStore(file).GetInt("Coins"), 3) << contents;
    }
}

TEST(PreferenceStoreTest, RefusesFloatsJsonCannotHold) {
    TempFolder folder;
    PreferenceStore store(folder / PreferenceStore::FileName);
    engine::LogCapture log;
    store.SetFloat("music", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(store.HasKey("music"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

}  // namespace

#include "persistence/Storage.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "common/PreferenceStore.h"
#include "common/SaveFile.h"
#include "engine/core/Log.h"
#include "persistence/NrbfWriter.h"
#include "persistence/RecordJson.h"
#include "persistence/TempFolder.h"

using namespace quobble;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

template <class Record>
std::string BytesOf(const std::string& json) {
    Record record;
    std::string error;
    EXPECT_TRUE(RecordJson::FromJson(json, record, error)) << error;
    return record.ToBytes();
}

// A ProgressStorage stream whose level is a boolean.
std::string LevelAsBoolean() {
    const NrbfClass progress{"ProgressStorage", false, {{"levelProgress", {NrbfBinaryType::Primitive, NrbfPrimitive::Boolean, {}}}}};
    NrbfGraph graph;
    graph.root = graph.AddObject(progress);
    graph.SetValue(graph.root, 0, NrbfValue::Boolean(true));
    return NrbfWriter::Write(graph, LibraryName);
}

std::string JsonOf(const Storage& s) {
    return RecordJson::ToJson(s.BoardsStorage) + RecordJson::ToJson(s.ProgressStorage) +
           RecordJson::ToJson(s.InventoryStorage) + RecordJson::ToJson(s.PlayerPreferences);
}

const std::string Defaults =
    R"({"placedPieces":[],"unplacedPieces":[],"currentBoard":0})"
    R"({"levelProgress":0})"
    R"({"coins":{"value":0,"unclaimedValue":0}})"
    R"({"isConsentAccepted":false,"isAdsConsentAccepted":false,"isAnalyticsConsentAccepted":false})";

std::vector<std::string> Warnings(const engine::LogCapture& log) {
    std::vector<std::string> lines;
    for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::Warning) lines.push_back(line.text);
    return lines;
}

const std::vector<std::string> FirstStartWarnings = {
    "No file found to load, object BoardsStorage is empty", "No file found to load, object ProgressStorage is empty",
    "No file found to load, object InventoryStorage is empty", "No file found to load, object PlayerPreferences is empty"};

TEST(StorageTest, FirstStartWarnsForEachRecordInLoadOrderAndHoldsTheDefaults) {
    TempFolder folder;
    engine::LogCapture log;
    Storage storage(folder.path());
    EXPECT_EQ(Warnings(log), FirstStartWarnings);
    EXPECT_EQ(JsonOf(storage), Defaults);
}

TEST(StorageTest, EveryChangeSurvivesARestart) {
    TempFolder folder;
    std::string expected;
    {
        Storage storage(folder.path());
        storage.ProgressStorage.IncrementLevelProgress();
        storage.InventoryStorage.Coins().Earn(70);
        const int order[] = {1, 0};
        storage.BoardsStorage.GivePuzzlePieceRewards(1, 2, 1, order);
        storage.PlayerPreferences.SetIsAnalyticsConsentAccepted(true);
        storage.PlayerPreferences.SaveConsent();
        expected = JsonOf(storage);
    }
    EXPECT_EQ(expected, R"({"placedPieces":[],"unplacedPieces":[[1,0]],"currentBoard":0})"
                        R"({"levelProgress":1})"
                        R"({"coins":{"value":70,"unclaimedValue":70}})"
                        R"({"isConsentAccepted":true,"isAdsConsentAccepted":false,"isAnalyticsConsentAccepted":true})");
    engine::LogCapture log;
    Storage restarted(folder.path());
    EXPECT_EQ(JsonOf(restarted), expected);
    EXPECT_TRUE(Warnings(log).empty());
    // The files are named after the records, and no temporary file is left behind.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"BoardsStorage", "InventoryStorage", "PlayerPreferences", "ProgressStorage"}));
}

TEST(StorageTest, AnUnreadableFileIsKeptAsideOnceAndNeverOverwritten) {
    const std::string real = BytesOf<ProgressStorage>(R"({"levelProgress":9})");
    const struct {
        const char* name;
        std::string contents;
    } cases[] = {
        {"empty file", ""},
        {"text", "levelProgress=9\n"},
        {"truncated stream", real.substr(0, real.size() / 2)},
        {"another record", BytesOf<PlayerPreferences>("{}")},
        {"a member of the wrong type", LevelAsBoolean()},
        {"larger than any record", std::string(StorableFile::MaxBytes + 1, '\0')},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const auto file = folder / "ProgressStorage";
        WriteFile(file, c.contents);
        for (int round = 1; round <= 2; ++round) {
            engine::LogCapture log;
            ProgressStorage progress(folder.path());
            const auto warnings = Warnings(log);
            ASSERT_EQ(warnings.size(), 1u) << c.name;
            const std::string aside = "ProgressStorage.unreadable-" + std::to_string(round);
            EXPECT_NE(warnings[0].find(aside), std::string::npos) << c.name << ": " << warnings[0];
            EXPECT_EQ(progress.CurrentLevel(), 0) << c.name;
            EXPECT_EQ(ReadFile(folder / aside), c.contents) << c.name;
            // A save writes a fresh file and leaves the kept one alone; then it is damaged again.
            progress.IncrementLevelProgress();
            EXPECT_EQ(ReadFile(folder / aside), c.contents) << c.name;
            WriteFile(file, c.contents);
        }
    }
}

TEST(StorageTest, RepairsLoadedValuesTheGameCannotUse) {
    TempFolder folder;
    WriteFile(folder / "ProgressStorage", BytesOf<ProgressStorage>(R"({"levelProgress":-5})"));
    WriteFile(folder / "InventoryStorage", BytesOf<InventoryStorage>(R"({"coins":{"value":10,"unclaimedValue":30}})"));
    WriteFile(folder / "BoardsStorage",
              BytesOf<BoardsStorage>(R"({"placedPieces":[[1,1],[1,1],[-1,0]],"unplacedPieces":[[1,1],[2,2],[2,2]],"currentBoard":-2})"));
    engine::LogCapture log;
    Storage storage(folder.path());
    EXPECT_EQ(JsonOf(storage), R"({"placedPieces":[[1,1]],"unplacedPieces":[[2,2]],"currentBoard":0})"
                               R"({"levelProgress":0})"
                               R"({"coins":{"value":10,"unclaimedValue":10}})"
                               R"({"isConsentAccepted":false,"isAdsConsentAccepted":false,"isAnalyticsConsentAccepted":false})");
    EXPECT_TRUE(log.ContainsSubstring("dropped 4 saved pieces"));
    EXPECT_TRUE(log.ContainsSubstring("the saved level -5 is negative"));
}

TEST(StorageTest, CheatResetDeletesTheFilesAndKeepsTheRecordObjects) {
    TempFolder folder;
    PreferenceStore::Shared().SetInt("MenuTutorial", 1);
    Storage storage(folder.path());
    storage.ProgressStorage.CheatSetLevel(4);
    storage.InventoryStorage.Coins().Earn(5);
    storage.PlayerPreferences.SaveConsent();
    const int order[] = {0};
    storage.BoardsStorage.GivePuzzlePieceRewards(1, 1, 1, order);
    const PieceList& unplaced = storage.BoardsStorage.UnplacedPieces();
    ASSERT_EQ(unplaced.size(), 1u);

    engine::LogCapture log;
    storage.CheatReset();
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    EXPECT_EQ(JsonOf(storage), Defaults);
    EXPECT_TRUE(unplaced.empty());  // the list others hold is the record's own, now cleared
    EXPECT_EQ(Warnings(log), FirstStartWarnings);
    EXPECT_EQ(PreferenceStore::Shared().GetInt("MenuTutorial"), 1);
    PreferenceStore::Shared().DeleteAll();
}

// A full disk: the save that cannot be written is reported in one line, the last whole file stays,
// the game goes on with the record in memory, and the next save writes it after all.
TEST(StorageTest, AFailedSaveIsLoggedOnceKeepsTheOldFileAndIsRetriedAtTheNextSave) {
    TempFolder folder;
    Storage storage(folder.path());
    storage.ProgressStorage.CheatSetLevel(3);
    SaveFile::WaitForWrites();
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);  // writes past the limit fail instead
    rlimit full = previous;
    full.rlim_cur = 8;  // smaller than any record: the disk is full
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    engine::LogCapture log;
    storage.ProgressStorage.IncrementLevelProgress();
    SaveFile::WaitForWrites();
    ::setrlimit(RLIMIT_FSIZE, &previous);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.ContainsSubstring("Could not save ProgressStorage"));
    EXPECT_TRUE(log.ContainsSubstring("tried again at the next one"));
    EXPECT_EQ(storage.ProgressStorage.CurrentLevel(), 4);
    EXPECT_EQ(ProgressStorage(folder.path()).CurrentLevel(), 3);

    storage.InventoryStorage.Coins().Earn(5);  // another record's save
    EXPECT_EQ(ProgressStorage(folder.path()).CurrentLevel(), 4);
    EXPECT_EQ(InventoryStorage(folder.path()).Coins().Value(), 5);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

// The durable part fails on the writer (here the rename, over a folder of the record's name): the
// failure is logged on the game's thread and the newest bytes are written at the next save.
TEST(StorageTest, AFailureOfTheBackgroundWriterIsLoggedAndTheNewestBytesFollowAtTheNextSave) {
    TempFolder folder;
    Storage storage(folder.path());
    std::filesystem::create_directories(folder / "ProgressStorage" / "x");
    engine::LogCapture log;
    storage.ProgressStorage.CheatSetLevel(7);
    SaveFile::WaitForWrites();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.ContainsSubstring("Could not save ProgressStorage"));
    std::filesystem::remove_all(folder / "ProgressStorage");
    storage.PlayerPreferences.SaveConsent();
    EXPECT_EQ(ProgressStorage(folder.path()).CurrentLevel(), 7);
    EXPECT_TRUE(PlayerPreferences(folder.path()).IsConsentAccepted());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

// A child saves the board record in a loop and is killed at a random moment, many times over:
// the file must always be whole. Every saved state of the loop has the same shape: the first k
// cells of the order placed and at most the next one unplaced. After every board save the child
// saves the progress record with the number of pieces placed so far, so the order of the writes
// shows on disk: the progress never runs ahead of the board. The leftovers of the killed writers'
// temporary files are gone after the next save.
TEST(SaveCrashTest, AKilledSaverAlwaysLeavesAWholeRecord) {
    TempFolder folder;
    constexpr int Side = 16;
    std::vector<int> order(Side * Side);
    for (int i = 0; i < Side * Side; ++i) order[i] = i;
    const auto cell = [](int n) { return PuzzlePieceIndex(n % Side, n / Side); };
    std::mt19937 random(7);
    int checked = 0;
    for (int round = 0; round < 100; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::SetLogSink([](engine::LogLevel, std::string_view) {});
            BoardsStorage boards(folder.path());
            ProgressStorage progress(folder.path());
            boards.SetBoardCount(1 << 20);
            const auto placedSoFar = [&] {
                return boards.CurrentBoard() * Side * Side + static_cast<int>(boards.PlacedPieces().size());
            };
            for (;;) {
                if (!boards.UnplacedPieces().empty()) {
                    boards.PlacePiece(boards.UnplacedPieces().front());
                    progress.CheatSetLevel(placedSoFar());
                    continue;
                }
                if (boards.PlacedPieces().size() == order.size()) boards.NextBoard();
                boards.GivePuzzlePieceRewards(1, Side, Side, order);
            }
        }
        // On a busy machine the first child may not run for a while: the kills count once it has
        // written a whole record, so that every round checks one.
        for (int waited = 0; waited < 5000 && !std::filesystem::exists(folder / "BoardsStorage"); ++waited) ::usleep(1000);
        ::usleep(1000 + random() % 20000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const auto file = folder / "BoardsStorage";
        if (!std::filesystem::exists(file)) continue;
        BoardsStorage saved;
        std::string error;
        ASSERT_TRUE(saved.FromBytes(ReadFile(file), error)) << "round " << round << ": " << error;
        const PieceList& placed = saved.PlacedPieces();
        for (std::size_t i = 0; i < placed.size(); ++i) {
            ASSERT_EQ(placed[i], cell(static_cast<int>(i))) << round;
        }
        ASSERT_LE(saved.UnplacedPieces().size(), 1u);
        if (!saved.UnplacedPieces().empty()) {
            ASSERT_EQ(saved.UnplacedPieces()[0], cell(static_cast<int>(placed.size())));
        }
        if (std::filesystem::exists(folder / "ProgressStorage")) {
            ProgressStorage progress;
            ASSERT_TRUE(progress.FromBytes(ReadFile(folder / "ProgressStorage"), error)) << "round " << round << ": " << error;
            ASSERT_LE(progress.CurrentLevel(), saved.CurrentBoard() * Side * Side + static_cast<int>(placed.size())) << round;
        }
        ++checked;
    }
    EXPECT_GT(checked, 90);
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find("unreadable"), std::string::npos);
    {
        BoardsStorage boards(folder.path());
        ProgressStorage progress(folder.path());
        boards.Save();
        progress.Save();
    }
    SaveFile::WaitForWrites();
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

}  // namespace

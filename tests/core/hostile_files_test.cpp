/*
 * Feeds damaged or extreme files to the content loaders, the saved records and the settings
 * readers, and requires one exact line from each. A case first plants its file in a fresh
 * temporary folder, then its loader reads that folder, and the lines that come back are compared
 * with the expected text. Content loaders return their problems, while the other readers only log
 * them, so Logged() turns the log into the same kind of list. One parameterized test can therefore
 * run them all.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../persistence/TempFolder.h"
#include "common/AnalyticsQueue.h"
#include "common/NotificationService.h"
#include "common/PreferenceStore.h"
#include "core/DefinitionLoader.h"
#include "engine/core/Log.h"
#include "persistence/BoardsStorage.h"
#include "persistence/ProgressStorage.h"
#include "persistence/RecordJson.h"

namespace quobble {
namespace {
namespace fs = std::filesystem;
using testing_support::TempFolder;

const fs::path kGoodContent = QUOBBLE_TEST_FIXTURES "/content/good";

// What a loader said: the content loader's problem lines, or the warnings and errors a record or
// settings file logged while it was read.
using Loader = std::function<std::vector<std::string>(const fs::path& folder)>;

// A row of the table. make runs before load on the same folder, and expected is the whole line, so
// a change of wording in a reader has to be repeated here.
struct HostileCase {
    const char* name;
    std::function<void(const fs::path& folder)> make;
    Loader load;
    std::string expected;  // {folder} stands for the case's folder
};

// Changes the first occurrence only. The file is rewritten in place, so it must be the copy in the
// case's folder and not the fixture.
void ReplaceIn(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = testing_support::ReadFile(file);
    const auto at = text.find(from);
    // A text that is not found must fail, or the case would test the good file unchanged. The
    // assertion leaves only this function, not the test that called it.
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    testing_support::WriteFile(file, text.replace(at, from.size(), to));
}

// The good fixture content with one change.
std::function<void(const fs::path&)> Content(std::function<void(const fs::path& data)> change) {
    // The change is captured by copy because this function is kept in the table and runs long
    // after Content() has returned.
    return [change](const fs::path& folder) {
        // Copies what is inside the good folder, so its data folder ends up directly under the
        // case's folder.
        fs::copy(kGoodContent, folder, fs::copy_options::recursive);
        change(folder / "data");
    };
}

// Has to match levels.json in the fixture character for character, spaces included.
const std::string kFirstRow = R"("limit": 3, "objectset": [0], "rewardcoins": 20)";

// Answers the problem lines of both loaders in one list and drops the loaded data. As one line is
// expected in total, a case also shows that the unchanged files raise no problem.
std::vector<std::string> LoadContent(const fs::path& folder) {
    GameDefinition definition;
    std::vector<Notification> notifications;
    std::vector<std::string> problems = LoadGameDefinition(folder / "data", definition);
    for (std::string& line : LoadNotifications(folder / "data", notifications)) problems.push_back(std::move(line));
    return problems;
}

// Runs a reader with the log captured; answers its warnings and errors.
std::vector<std::string> Logged(const std::function<void()>& read) {
    engine::LogCapture log;
    read();
    std::vector<std::string> lines;
    // Info lines are left out, so that ordinary messages do not count against the one line a case
    // may give.
    for (const auto& line : log.Lines())
        if (line.level != engine::LogLevel::Info) lines.push_back(line.text);
    return lines;
}

// Opening a FIFO for reading normally waits until someone opens it for writing. Nobody does here,
// so a reader that opened it in the usual way would hang the test.
void Fifo(const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }

// Writes a saved record in its own byte form from readable JSON, which lets a case name pieces
// that lie off the board.
void BoardsRecord(const fs::path& folder, const std::string& json) {
    BoardsStorage record;
    std::string error;
    ASSERT_TRUE(RecordJson::FromJson(json, record, error)) << error;
    testing_support::WriteFile(folder / "BoardsStorage", record.ToBytes());
}

// The board table has one 4 x 4 board unless a case says otherwise; Play waits for every unplaced
// piece to be placed, so what the record keeps must lie on the board.
Loader Boards(int width, int height) {
    return [width, height](const fs::path& folder) {
        // The folder can be captured by reference because Logged() calls the reader before it
        // returns.
        return Logged([&] {
            BoardsStorage boards(folder);
            // The record does not know the board's size when it is read, so it can drop pieces
            // only once the sizes are set. On 4 x 4, [7,2] goes because 7 is past column 3. On 3 x
            // 3, indexes end at 2, so the placed [3,3] and the unplaced [0,3] both go, which makes
            // two.
            boards.SetBoardSizes({{width, height}});
            // The log line alone would not prove that the pieces are gone, so what is left is
            // checked against the board too.
            for (PuzzlePieceIndex piece : boards.UnplacedPieces())
                if (piece.X() >= width || piece.Y() >= height) ADD_FAILURE() << "kept " << piece.ToString();
        });
    };
}

const HostileCase kCases[] = {
    {"number too large for a double", Content([](const fs::path& data) {
         // A double ends near 1.8e308, so 1e999 fails in the parser, before any field is checked.
         ReplaceIn(data / "levels.json", kFirstRow, R"("limit": 1e999, "objectset": [0], "rewardcoins": 20)");
     }),
     LoadContent, "levels.json: not valid JSON: parse error at line 5, column 48: number overflow parsing '1e999'"},
    {"negative number too large", Content([](const fs::path& data) {
         // The column is where the number starts. The value of limit starts at 48 and that of
         // rewardcoins 36 characters later, at 84.
         ReplaceIn(data / "levels.json", kFirstRow, R"("limit": 3, "objectset": [0], "rewardcoins": -1e400)");
     }),
     LoadContent, "levels.json: not valid JSON: parse error at line 5, column 84: number overflow parsing '-1e400'"},
    {"NaN", Content([](const fs::path& data) {
         // JSON has no NaN, so the parser stops at the letter N, in the column where the value
         // starts.
         ReplaceIn(data / "levels.json", kFirstRow, R"("limit": NaN, "objectset": [0], "rewardcoins": 20)");
     }),
     LoadContent,
     "levels.json: not valid JSON: parse error at line 5, column 48: syntax error while parsing value - invalid literal; "
     "last read: '\"limit\": N'"},
    {"number out of the field's range", Content([](const fs::path& data) {
         // 1e300 fits a double, so the parser accepts it and the field's own check has to refuse
         // it.
         ReplaceIn(data / "levels.json", kFirstRow, R"("limit": 3, "objectset": [0], "rewardcoins": 1e300)");
     }),
     LoadContent, "levels.json: row 0: field \"rewardcoins\": must be a whole number"},
    {"whole number out of the field's range", Content([](const fs::path& data) {
         // This is 2 to the power 64 minus 1, which still fits an unsigned 64-bit integer. It
         // therefore passes as a whole number and is stopped by the field's maximum; narrowing it
         // to a smaller type first could turn it into a harmless-looking value.
         ReplaceIn(data / "levels.json", kFirstRow, R"("limit": 3, "objectset": [0], "rewardcoins": 18446744073709551615)");
     }),
     LoadContent, "levels.json: row 0: field \"rewardcoins\": must be at most 1000000"},
    {"invalid UTF-8", Content([](const fs::path& data) {
         // An ordinary string literal, not a raw one, because the file needs the real bytes ff and
         // fe. The opening quote of the value is in column 30, so the first bad byte is in column
         // 33.
         ReplaceIn(data / "levels.json", R"("gamemode": "Lives", "limit": 3, "objectset": [0])",
                   "\"gamemode\": \"Li\xff\xfe\", \"limit\": 3, \"objectset\": [0]");
     }),
     LoadContent,
     "levels.json: not valid JSON: parse error at line 5, column 33: syntax error while parsing value - invalid string: "
     "ill-formed UTF-8 byte; last read: '\"Li\\xff'"},
    {"control characters in a name", Content([](const fs::path& data) {
         // In a raw string these stay JSON escapes, so the file parses and the name then holds a
         // real escape character and a line break. The message has to print them as \x1b and \x0a
         // to remain a single line.
         ReplaceIn(data / "levels.json", R"("gamemode": "Lives", "limit": 3, "objectset": [0])",
                   R"("gamemode": "Li\u001b[2J\nves", "limit": 3, "objectset": [0])");
     }),
     LoadContent,
     "levels.json: row 0: field \"gamemode\": \"Li\\x1b[2J\\x0aves\" is not one of Lives, Challenge, Versus, Timer"},
    {"deep nesting", Content([](const fs::path& data) {
         // The brackets are balanced, so the depth is the reason for the refusal and not a syntax
         // error.
         testing_support::WriteFile(data / "boards.json", "{\"dataArray\": " + std::string(100000, '[') +
                                                             std::string(100000, ']') + "}");
     }),
     LoadContent, "boards.json: not valid JSON: nested more than 32 deep"},
    {"huge file", Content([](const fs::path& data) {
         // Spaces followed by an empty object are valid JSON, so only the size is wrong: 5 x
         // 1048576 + 2 = 5242882 bytes against a limit of 4194304.
         std::ofstream(data / "art.json", std::ios::binary) << std::string(5 << 20, ' ') << "{}";
     }),
     LoadContent, "art.json: cannot be read from {folder}/data ({folder}/data/art.json is larger than 4194304 bytes)"},
    {"FIFO as a content table", Content([](const fs::path& data) {
         // The good file has to go first, since mkfifo fails when the path already exists.
         fs::remove(data / "notifications.json");
         Fifo(data / "notifications.json");
     }),
     LoadContent, "notifications.json: cannot be read from {folder}/data ({folder}/data/notifications.json is not a regular file)"},
    {"FIFO as a saved record", [](const fs::path& folder) { Fifo(folder / "ProgressStorage"); },
     [](const fs::path& folder) { return Logged([&] { ProgressStorage progress(folder); }); },
     "Could not read {folder}/ProgressStorage ({folder}/ProgressStorage is not a regular file); kept it as "
     "ProgressStorage.unreadable-1 and started from the defaults"},
    {"folder as a saved record", [](const fs::path& folder) { fs::create_directory(folder / "BoardsStorage"); },
     [](const fs::path& folder) { return Logged([&] { BoardsStorage boards(folder); }); },
     "Could not read {folder}/BoardsStorage ({folder}/BoardsStorage is not a regular file); kept it as "
     "BoardsStorage.unreadable-1 and started from the defaults"},
    {"FIFO as preferences.json", [](const fs::path& folder) { Fifo(folder / PreferenceStore::FileName); },
     [](const fs::path& folder) { return Logged([&] { PreferenceStore store(folder / PreferenceStore::FileName); }); },
     "Could not read {folder}/preferences.json ({folder}/preferences.json is not a regular file); kept it as "
     "preferences.json.unreadable-1 and started from the defaults"},
    {"preference beyond the float range",
     [](const fs::path& folder) { testing_support::WriteFile(folder / PreferenceStore::FileName, R"({"music": 1e300})"); },
     [](const fs::path& folder) { return Logged([&] { PreferenceStore store(folder / PreferenceStore::FileName); }); },
     "Could not read {folder}/preferences.json (\"music\" is out of the number range); kept it as "
     "preferences.json.unreadable-1 and started from the defaults"},
    {"FIFO as the analytics queue", [](const fs::path& folder) { Fifo(folder / "analytics-queue.jsonl"); },
     [](const fs::path& folder) { return Logged([&] { AnalyticsQueue queue(folder / "analytics-queue.jsonl"); }); },
     "AnalyticsQueue: could not read the queue ({folder}/analytics-queue.jsonl is not a regular file), kept it aside as "
     "{folder}/analytics-queue.jsonl.unreadable-1"},
    {"FIFO as the reminder schedule", [](const fs::path& folder) { Fifo(folder / DesktopNotificationService::FileName); },
     [](const fs::path& folder) {
         return Logged([&] {
             // The clock is fixed at 0, so the result does not depend on when the test runs.
             DesktopNotificationService service(folder / DesktopNotificationService::FileName, [] { return int64_t{0}; }, {});
             // Starting from the defaults means that no reminder is scheduled.
             EXPECT_TRUE(service.Scheduled().empty());
         });
     },
     "Could not read {folder}/notification-schedule.json ({folder}/notification-schedule.json is not a regular file); kept "
     "it as notification-schedule.json.unreadable-1 and started from the defaults"},
    {"unplaced piece outside the board",
     [](const fs::path& folder) { BoardsRecord(folder, R"({"placedPieces":[[0,0]],"unplacedPieces":[[1,0],[7,2]]})"); },
     Boards(4, 4), "BoardsStorage: dropped 1 saved pieces outside the 4 x 4 cells of board 0"},
    {"board made smaller in the content",
     [](const fs::path& folder) { BoardsRecord(folder, R"({"placedPieces":[[0,0],[3,3]],"unplacedPieces":[[0,3]]})"); },
     Boards(3, 3), "BoardsStorage: dropped 2 saved pieces outside the 3 x 3 cells of board 0"},
};

// GoogleTest finds this by the type's namespace and prints the case's name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class HostileFilesTest : public testing::TestWithParam<HostileCase> {};

// Every hostile file gives one line naming it and what is wrong, at once (no read waits on a FIFO),
// and the game goes on from what it could read.
TEST_P(HostileFilesTest, GivesOneClearLine) {
    const HostileCase& c = GetParam();
    TempFolder folder;
    c.make(folder.path());
    // A copy, because the table is constant and the path differs on each run.
    std::string expected = c.expected;
    // Replaces every marker, as a line may name the folder more than once; 8 is the length of the
    // marker.
    for (std::size_t at; (at = expected.find("{folder}")) != std::string::npos;) expected.replace(at, 8, folder.path().string());
    // Matches a list of exactly one line, so silence and an extra line both fail.
    EXPECT_THAT(c.load(folder.path()), testing::ElementsAre(expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileFilesTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HostileCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names: "invalid UTF-8" becomes "invalid_UTF_8". Two cases must not
                             // differ in punctuation alone, since the names have to stay unique.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace quobble

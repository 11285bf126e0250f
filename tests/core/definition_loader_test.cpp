/*
 * Pins down what the definition loader accepts, the exact problem lines it reports, and what it
 * leaves in the caller's definition when content is bad. The good case reads the fixture folder
 * directly, while the others break a scratch copy, so the fixture itself stays unchanged. A broken
 * case goes from its table entry through JSON patches into the copy, then through LoadAll, and the
 * resulting lines are compared one for one. Unreadable files are instead overwritten or removed
 * whole, since a patch needs a document that parses and gives one back.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/DefinitionLoader.h"

namespace quobble {
namespace {
namespace fs = std::filesystem;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The two literals are joined at compile time, so QUOBBLE_TEST_FIXTURES has to be defined as a
// string literal.
const fs::path kGoodContent = QUOBBLE_TEST_FIXTURES "/content/good";

// A scratch copy of the good fixture content, so that a case can break one file of it.
class ContentCopy {
public:
    // The process id separates test processes that run at once, and the counter separates the
    // copies made within one process.
    ContentCopy() : root_(fs::temp_directory_path() / fmt::format("quobble-content-{}-{}", getpid(), next_++)) {
        // Leftovers of an earlier run with the same process id would make fs::copy fail on files
        // that already exist.
        fs::remove_all(root_);
        fs::copy(kGoodContent, root_, fs::copy_options::recursive);
    }
    ~ContentCopy() { fs::remove_all(root_); }
    // The destructor deletes the folder, so two objects sharing one root would pull it away from
    // each other.
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    // Only this folder is passed to the loader, but the whole content tree is copied, because
    // art.json names pictures that the loader looks for outside the data folder.
    fs::path data() const { return root_ / "data"; }

    // Applies a JSON patch (RFC 6902) to one content file.
    void Patch(const std::string& file, const std::string& patch) {
        std::ifstream in(data() / file);
        // A patch that no longer fits the fixture, such as a replace on a path that is not there,
        // makes the JSON library throw. The test then fails instead of loading content that was
        // not broken as intended.
        nlohmann::json doc = nlohmann::json::parse(in);
        // The operations of one patch run in order, each on the result of the one before. The
        // input stream is still open when Write truncates the file, which works because the text
        // has already been parsed into doc.
        Write(file, doc.patch(nlohmann::json::parse(patch)).dump(2));
    }
    // Replaces the file with the text as given, without parsing it, which is how a test puts
    // invalid JSON into the copy. The temporary stream closes at the end of the statement, before
    // a load can follow.
    void Write(const std::string& file, const std::string& text) { std::ofstream(data() / file) << text; }

private:
    fs::path root_;
    static inline int next_ = 0;
};

// Gathers the problems of both loaders in one list, the definition's first and the notifications'
// last. The notifications are read even when the definition already has problems, which the case
// with faults in every file depends on. The loaded data is thrown away.
std::vector<std::string> LoadAll(const fs::path& dataDir) {
    GameDefinition definition;
    std::vector<Notification> notifications;
    std::vector<std::string> problems = LoadGameDefinition(dataDir, definition);
    // The returned vector lives until the loop ends, so its lines can be moved out instead of
    // copied.
    for (std::string& line : LoadNotifications(dataDir, notifications)) problems.push_back(std::move(line));
    return problems;
}

TEST(DefinitionLoaderTest, GoodContentLoadsEveryFieldAndTheDefaultsOfOptionalOnes) {
    GameDefinition definition;
    ASSERT_THAT(LoadGameDefinition(kGoodContent / "data", definition), IsEmpty());

    const Levels& levels = definition.LevelsData;
    EXPECT_EQ(levels.SheetName, "Levels");
    // This must be a fatal check, because the lines below index rows up to 6 and would read past
    // the end of a shorter list. Twenty is also the least the loader accepts, so the "too few
    // levels" case needs to remove only one row.
    ASSERT_EQ(levels.dataArray.size(), 20u);
    const LevelsData& versus = levels.dataArray[6];
    EXPECT_EQ(versus.level, 6);
    EXPECT_EQ(versus.gamemode, GameMode::Versus);
    EXPECT_EQ(versus.limit, 10);
    // The entries are indexes into LevelSets. Sets 0 and 1 both have AiData, which the loader
    // demands of each set in a Versus level.
    EXPECT_EQ(versus.objectset, (std::vector<int>{0, 1}));
    EXPECT_EQ(versus.rewardcoins, 26);
    EXPECT_EQ(versus.rewardpieces, 1);
    EXPECT_EQ(levels.dataArray[5].gamemode, GameMode::Timer);
    EXPECT_EQ(levels.dataArray[3].gamemode, GameMode::Challenge);

    const std::vector<LevelSet>& sets = definition.LevelSetsData.LevelSets;
    ASSERT_EQ(sets.size(), 3u);
    const LevelSetObject* end = sets[1].GetFirstObject(LevelSetObjectType::End);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->Position, glm::vec3(-3, 2, 0));
    EXPECT_EQ(end->Rotation, glm::vec3(0, 0, -90));
    EXPECT_EQ(end->Scale, glm::vec3(1, 1, 1));  // not given
    EXPECT_EQ(sets[0].LevelSetObjects[1].ObjectType, LevelSetObjectType::BasicCube);
    EXPECT_EQ(sets[0].LevelSetObjects[1].Scale, glm::vec3(1, 2, 1));
    EXPECT_EQ(sets[2].LevelSetObjects[1].ObjectType, LevelSetObjectType::SpinCubeLeft);
    // AiData as a whole is optional and stays empty when a set has none, as in set 2. Inside a
    // given AiData, a MaxForce that is left out reads as 0.
    ASSERT_TRUE(sets[1].AiData.has_value());
    EXPECT_EQ(sets[1].AiData->LaunchDirection, glm::vec2(-0.5f, 0.85f));
    EXPECT_FLOAT_EQ(sets[1].AiData->BaseForce, 1600.0f);
    EXPECT_FLOAT_EQ(sets[1].AiData->MaxForce, 9000.0f);
    EXPECT_FLOAT_EQ(sets[0].AiData->MaxForce, 0.0f);  // not given
    EXPECT_FALSE(sets[2].AiData.has_value());

    const std::vector<BoardsData>& boards = definition.BoardsData.dataArray;
    ASSERT_EQ(boards.size(), 2u);
    EXPECT_EQ(boards[1].boardwidth, 3);
    EXPECT_EQ(boards[1].boardheight, 2);
    // Cells are numbered from 0, so a 3 x 2 board has cells 0 to 5 and 5 is its last one. Only two
    // of the six are listed here.
    EXPECT_EQ(boards[1].piecesorder, (std::vector<int>{5, 1}));  // a short order is allowed
    // The total is kept as text, so it is compared with a string and not with the number 6.
    EXPECT_EQ(boards[1].totalpices, "6");

    const std::vector<LocationArtData>& locations = definition.ArtData.Locations;
    ASSERT_EQ(locations.size(), 2u);
    EXPECT_EQ(locations[0].LocationName, "MEADOW");
    EXPECT_EQ(locations[0].Texture, "boards/meadow.png");
    EXPECT_EQ(locations[0].BoardTextureOffset, glm::vec2(0, 0.25f));
    EXPECT_EQ(locations[0].SkyColor, glm::vec4(0.55f, 0.8f, 1, 1));
    EXPECT_EQ(locations[0].WallsTexture, "textures/stone.png");
    // This field holds a bare name, not a path: the loader looks for sun_warm as
    // suns/sun_warm.png.
    EXPECT_EQ(locations[0].SunName, "sun_warm");
    EXPECT_EQ(locations[0].SunPos, glm::vec3(3, 8, 20));
    EXPECT_EQ(locations[1].SunName, "");  // no sun
    EXPECT_FLOAT_EQ(locations[1].SunScale, 1.0f);

    std::vector<Notification> notifications;
    ASSERT_THAT(LoadNotifications(kGoodContent / "data", notifications), IsEmpty());
    ASSERT_EQ(notifications.size(), 2u);
    EXPECT_EQ(notifications[0].title, "Quobble");
    EXPECT_EQ(notifications[0].smallIcon, NotificationIcon::Heart);
    EXPECT_TRUE(notifications[0].led);
    EXPECT_FALSE(notifications[0].vibrate);
    EXPECT_EQ(notifications[1].title, "Quobble VI");  // not given
    EXPECT_EQ(notifications[1].timeInSeconds, 3600);
}

// Loads good content and then bad content into the same object. A load that reports problems must
// leave the object as it was, so the loader may not fill it piece by piece while it is still
// checking.
TEST(DefinitionLoaderTest, BadContentLeavesWhatWasLoadedBefore) {
    GameDefinition definition;
    ASSERT_THAT(LoadGameDefinition(kGoodContent / "data", definition), IsEmpty());
    ContentCopy copy;
    copy.Patch("levels.json", R"([{"op": "replace", "path": "/dataArray/0/limit", "value": 0}])");

    EXPECT_THAT(LoadGameDefinition(copy.data(), definition), testing::SizeIs(1));
    // 3 is the limit from the good fixture. A 0 here would mean that the rejected row had reached
    // the caller's definition.
    EXPECT_EQ(definition.LevelsData.dataArray.at(0).limit, 3);
    EXPECT_EQ(definition.LevelSetsData.LevelSets.size(), 3u);
}

// One patch for one file. Several changes to the same file go into one patch as a list of
// operations, and a case that breaks several files has one Edit for each.
struct Edit {
    const char* file;
    const char* patch;  // JSON patch
};

struct BrokenCase {
    // Also becomes part of the test's name, so it has to stay distinct from the others after its
    // spaces and punctuation have turned into underscores.
    const char* name;
    std::vector<Edit> edits;
    std::vector<std::string> problems;  // exactly these lines, in this order
};

// gtest finds this function through the namespace of BrokenCase, so it has to stay beside the
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

// The expected lines follow the order in which the loader checks, not the order of the edits. In
// "faults in every file" the edits run from notifications.json to levels.json, yet the lines come
// as levelsets, levels, boards, art, notifications. The same holds within a file: "entry outside
// the play field" patches entry 2 before entry 0, but entry 0 is reported first. An unknown field
// comes after the missing one in row 3 of levels.json. A change to the loader's order or wording
// therefore has to be made here too.
const BrokenCase kBrokenCases[] = {
    // levels.json
    {"too few levels",
     {{"levels.json", R"([{"op": "remove", "path": "/dataArray/19"}])"}},
     {R"(levels.json: field "dataArray": has 19 rows, at least 20 are needed)"}},
    {"rows not a list",
     {{"levels.json", R"([{"op": "replace", "path": "/dataArray", "value": {}}])"}},
     {R"(levels.json: field "dataArray": must be a list)"}},
    {"row not an object",
     {{"levels.json", R"([{"op": "replace", "path": "/dataArray/7", "value": 5}])"}},
     {"levels.json: row 7: must be a JSON object"}},
    {"timer limit below 2",
     {{"levels.json", R"([{"op": "replace", "path": "/dataArray/5/limit", "value": 1}])"}},
     {R"(levels.json: row 5: field "limit": must be at least 2 for a Timer level)"}},
    {"limit below 1",
     {{"levels.json", R"([{"op": "replace", "path": "/dataArray/0/limit", "value": 0}])"}},
     {R"(levels.json: row 0: field "limit": must be at least 1)"}},
    {"limit not whole",
     {{"levels.json", R"([{"op": "replace", "path": "/dataArray/0/limit", "value": 2.5}])"}},
     {R"(levels.json: row 0: field "limit": must be a whole number)"}},
    {"unknown game mode",
     {{"levels.json", R"([{"op": "replace", "path": "/dataArray/2/gamemode", "value": "Lifes"}])"}},
     {R"(levels.json: row 2: field "gamemode": "Lifes" is not one of Lives, Challenge, Versus, Timer)"}},
    {"game mode as a number",
     {{"levels.json", R"([{"op": "replace", "path": "/dataArray/2/gamemode", "value": 2}])"}},
     {R"(levels.json: row 2: field "gamemode": must be one of Lives, Challenge, Versus, Timer)"}},
    {"no rounds",
     {{"levels.json", R"([{"op": "replace", "path": "/dataArray/0/objectset", "value": []}])"}},
     {R"(levels.json: row 0: field "objectset": must name at least one level set)"}},
    {"rounds beyond and before the level sets",
     {{"levels.json", R"([{"op": "replace", "path": "/dataArray/0/objectset", "value": [0, 3, -1]}])"}},
     {R"(levels.json: row 0: field "objectset": entry 1 (3) is not a level set: there are 3)",
      R"(levels.json: row 0: field "objectset": entry 2 (-1) is not a level set: there are 3)"}},
    {"rounds not whole numbers",
     {{"levels.json", R"([{"op": "replace", "path": "/dataArray/0/objectset", "value": [0, "1"]}])"}},
     {R"(levels.json: row 0: field "objectset": must be a list of whole numbers)"}},
    {"versus with one round",
     {{"levels.json", R"([{"op": "replace", "path": "/dataArray/6/objectset", "value": [1]}])"}},
     {R"(levels.json: row 6: field "objectset": a Versus level needs at least two rounds)"}},
    {"versus on a set without AiData",
     {{"levels.json", R"([{"op": "replace", "path": "/dataArray/6/objectset", "value": [0, 2]}])"}},
     {R"(levels.json: row 6: field "objectset": entry 1: level set 2 has no AiData, which a Versus level needs)"}},
    {"missing, wrong and misspelt fields",
     {{"levels.json", R"([{"op": "remove", "path": "/dataArray/3/rewardcoins"},
                         {"op": "add", "path": "/dataArray/3/rewardcoin", "value": 30},
                         {"op": "replace", "path": "/dataArray/4/rewardpieces", "value": "two"},
                         {"op": "replace", "path": "/dataArray/4/rewardcoins", "value": -5}])"}},
     {R"(levels.json: row 3: field "rewardcoins": missing)", R"(levels.json: row 3: field "rewardcoin": unknown field)",
      R"(levels.json: row 4: field "rewardcoins": must be at least 0)",
      R"(levels.json: row 4: field "rewardpieces": must be a whole number)"}},
    {"number beyond any integer",
     {{"levels.json", R"([{"op": "replace", "path": "/dataArray/0/rewardcoins", "value": 18446744073709551615}])"}},
     {R"(levels.json: row 0: field "rewardcoins": must be at most 1000000)"}},

    // levelsets.json
    {"set without Ball",
     {{"levelsets.json", R"([{"op": "remove", "path": "/LevelSets/2/LevelSetObjects/0"}])"}},
     {R"(levelsets.json: level set 2: field "LevelSetObjects": has no Ball entry)"}},
    {"set without End",
     {{"levelsets.json", R"([{"op": "remove", "path": "/LevelSets/0/LevelSetObjects/2"}])"}},
     {R"(levelsets.json: level set 0: field "LevelSetObjects": has no End entry)"}},
    {"unknown object type",
     {{"levelsets.json", R"([{"op": "replace", "path": "/LevelSets/0/LevelSetObjects/1/ObjectType", "value": "Cube"}])"}},
     {R"(levelsets.json: level set 0: entry 1: field "ObjectType": "Cube" is not one of Ball, End, BasicCube, SpinCubeRight, SpinCubeLeft, Ring)"}},
    {"entry outside the play field",
     {{"levelsets.json", R"([{"op": "replace", "path": "/LevelSets/0/LevelSetObjects/2/Position", "value": [5.2, 0, 0]},
                            {"op": "replace", "path": "/LevelSets/0/LevelSetObjects/0/Position", "value": [0, -7.9, 0]}])"}},
     {R"(levelsets.json: level set 0: entry 0: field "Position": y must be between -7.65 and 9.5)",
      R"(levelsets.json: level set 0: entry 2: field "Position": x must be between -4.6 and 4.6)"}},
    {"position of two numbers",
     {{"levelsets.json", R"([{"op": "replace", "path": "/LevelSets/1/LevelSetObjects/1/Position", "value": [1, 2]}])"}},
     {R"(levelsets.json: level set 1: entry 1: field "Position": must be a list of 3 numbers)"}},
    {"flat obstacle",
     {{"levelsets.json", R"([{"op": "replace", "path": "/LevelSets/0/LevelSetObjects/1/Scale", "value": [1, 0, 1]}])"}},
     {R"(levelsets.json: level set 0: entry 1: field "Scale": y must be between 0.1 and 20)"}},
    {"AiData incomplete and out of range",
     {{"levelsets.json", R"([{"op": "remove", "path": "/LevelSets/0/AiData/BaseForce"},
                            {"op": "replace", "path": "/LevelSets/0/AiData/RandLaunchDelay", "value": 1.5}])"}},
     {R"(levelsets.json: level set 0: AiData: field "RandLaunchDelay": must be at most 1)",
      R"(levelsets.json: level set 0: AiData: field "BaseForce": missing)"}},
    {"AiData aimed at the ball's start",
     {{"levelsets.json", R"([{"op": "replace", "path": "/LevelSets/0/AiData/LaunchDirection", "value": [-3, -6]}])"}},
     {R"(levelsets.json: level set 0: AiData: field "LaunchDirection": must not be the ball's start: the opponent would never throw)"}},
    {"AiData without direction",
     {{"levelsets.json", R"([{"op": "replace", "path": "/LevelSets/1/AiData/LaunchDirection", "value": [0, 0]}])"}},
     {R"(levelsets.json: level set 1: AiData: field "LaunchDirection": must not be (0, 0): the opponent would never throw)"}},

    // boards.json
    {"repeated cell",
     {{"boards.json", R"([{"op": "replace", "path": "/dataArray/0/piecesorder", "value": [3, 0, 3, 1]}])"}},
     {R"(boards.json: board 0: field "piecesorder": entry 2 (3) repeats entry 0)"}},
    {"cell outside the board",
     {{"boards.json", R"([{"op": "replace", "path": "/dataArray/1/piecesorder", "value": [5, 6, -1]}])"}},
     {R"(boards.json: board 1: field "piecesorder": entry 1 (6) is not a cell of a 3 x 2 board (0 to 5))",
      R"(boards.json: board 1: field "piecesorder": entry 2 (-1) is not a cell of a 3 x 2 board (0 to 5))"}},
    {"board without width",
     {{"boards.json", R"([{"op": "replace", "path": "/dataArray/0/boardwidth", "value": 0}])"}},
     {R"(boards.json: board 0: field "boardwidth": must be at least 1)"}},
    {"no boards",
     {{"boards.json", R"([{"op": "replace", "path": "/dataArray", "value": []}])"}},
     {R"(boards.json: field "dataArray": must hold at least one board)"}},

    // art.json
    {"board without location",
     {{"art.json", R"([{"op": "remove", "path": "/Locations/1"}])"}},
     {R"(art.json: field "Locations": board 1 has no location)"}},
    {"picture not there",
     {{"art.json", R"([{"op": "replace", "path": "/Locations/0/Texture", "value": "boards/none.png"},
                      {"op": "replace", "path": "/Locations/0/ObstaclesTexture", "value": "textures/none.png"}])"}},
     {R"(art.json: location 0: field "Texture": boards/none.png not found in the assets folder)",
      R"(art.json: location 0: field "ObstaclesTexture": textures/none.png not found in the assets folder)"}},
    {"pictures outside the assets folder",
     {{"art.json", R"([{"op": "replace", "path": "/Locations/0/Texture", "value": "../data/levels.json"},
                      {"op": "replace", "path": "/Locations/1/Texture", "value": "/etc/passwd"},
                      {"op": "replace", "path": "/Locations/0/WallsTexture", "value": "textures\\stone.png"}])"}},
     {R"(art.json: location 0: field "Texture": must be a path inside the assets folder, like "boards/sunny_bay.png")",
      R"(art.json: location 0: field "WallsTexture": must be a path inside the assets folder, like "boards/sunny_bay.png")",
      R"(art.json: location 1: field "Texture": must be a path inside the assets folder, like "boards/sunny_bay.png")"}},
    {"sun not there or not a name",
     {{"art.json", R"([{"op": "replace", "path": "/Locations/0/SunName", "value": "sun_cold"},
                      {"op": "replace", "path": "/Locations/1/SunName", "value": "../suns/sun_warm"}])"}},
     {R"(art.json: location 0: field "SunName": suns/sun_cold.png not found in the assets folder)",
      R"(art.json: location 1: field "SunName": must be a plain name, like "sun_warm")"}},
    {"colour and offset out of range",
     {{"art.json", R"([{"op": "replace", "path": "/Locations/0/SkyColor", "value": [1.2, 0, 0, 1]},
                      {"op": "replace", "path": "/Locations/1/WallsColor", "value": [0.2, 0.2, 0.3]},
                      {"op": "replace", "path": "/Locations/1/BoardTextureOffset", "value": [0, 0.75]}])"}},
     {R"(art.json: location 0: field "SkyColor": must be a colour: 4 numbers r, g, b, a from 0 to 1)",
      R"(art.json: location 1: field "BoardTextureOffset": y must be between 0 and 0.5)",
      R"(art.json: location 1: field "WallsColor": must be a colour: 4 numbers r, g, b, a from 0 to 1)"}},

    // notifications.json
    {"bad notification",
     {{"notifications.json", R"([{"op": "replace", "path": "/notifications/0/description", "value": ""},
                                {"op": "replace", "path": "/notifications/0/smallIcon", "value": "Bells"},
                                {"op": "replace", "path": "/notifications/1/timeInSeconds", "value": 0},
                                {"op": "remove", "path": "/notifications/1/led"}])"}},
     {R"(notifications.json: notification 0: field "description": must not be empty)",
      R"(notifications.json: notification 0: field "smallIcon": "Bells" is not one of Bell, Clock, Event, Heart, Message, Star, Custom)",
      R"(notifications.json: notification 1: field "timeInSeconds": must be at least 1)",
      R"(notifications.json: notification 1: field "led": missing)"}},

    // Several files at once: every problem is listed, file by file.
    {"faults in every file",
     {{"notifications.json", R"([{"op": "replace", "path": "/notifications/1/sound", "value": "yes"}])"},
      {"art.json", R"([{"op": "remove", "path": "/Locations/0/LocationName"}])"},
      {"boards.json", R"([{"op": "replace", "path": "/dataArray/0/boardheight", "value": 17}])"},
      {"levelsets.json", R"([{"op": "add", "path": "/LevelSets/2/LevelSetObjects/3/Rotation", "value": [0, 0, 400]}])"},
      {"levels.json", R"([{"op": "replace", "path": "/dataArray/9/limit", "value": 1}])"}},
     {R"(levelsets.json: level set 2: entry 3: field "Rotation": z must be between -360 and 360)",
      R"(levels.json: row 9: field "limit": must be at least 2 for a Timer level)",
      R"(boards.json: board 0: field "boardheight": must be at most 16)",
      R"(art.json: location 0: field "LocationName": missing)",
      R"(notifications.json: notification 1: field "sound": must be true or false)"}},
};

class BrokenContentTest : public testing::TestWithParam<BrokenCase> {};

// Values have to be checked before they are narrowed. 18446744073709551615 is the largest unsigned
// 64-bit number and must be reported as above 1000000; converted to a signed integer it would
// become -1 and give the "at least 0" line instead.
TEST_P(BrokenContentTest, NamesEveryProblemWithFileRowAndField) {
    // Each case starts from the untouched fixture, so the table leans on its contents: rows 5 and
    // 9 are Timer levels, row 6 is a Versus level, and level set 2 has no AiData. Changing these
    // in the fixture changes the expected lines.
    ContentCopy copy;
    // All edits are applied before the single load below, so a case with several faults shows that
    // the loader goes on after the first problem.
    for (const Edit& edit : GetParam().edits) copy.Patch(edit.file, edit.patch);
    // The match covers count, order and full text, so a needless follow-up line fails the case
    // just as a missing one does.
    EXPECT_THAT(LoadAll(copy.data()), ElementsAreArray(GetParam().problems));
}

// Each table entry runs as a test of its own, so one failing case does not hide the rest and can
// be picked by name.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenContentTest, testing::ValuesIn(kBrokenCases),
                         [](const testing::TestParamInfo<BrokenCase>& info) {
                             std::string name = info.param.name;
                             // gtest allows only letters, digits and underscores in these names,
                             // so "timer limit below 2" becomes "timer_limit_below_2". The cast
                             // matters because isalnum is undefined for negative char values.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// A file that cannot be read is one problem; checks against its table are skipped rather than
// repeated for every row that refers to it.
TEST(DefinitionLoaderTest, UnreadableFileIsOneProblemWithoutFollowUps) {
    {
        ContentCopy copy;
        copy.Write("levelsets.json", "{\"LevelSets\": [\n  {\"LevelSetObjects\": []},\n]}");
        EXPECT_THAT(LoadAll(copy.data()),
                    ElementsAreArray({"levelsets.json: not valid JSON: parse error at line 3, column 1: syntax error "
                                      "while parsing value - unexpected ']'; expected '[', '{', or a literal"}));
    }
    {
        ContentCopy copy;
        // art.json is still checked against nothing here: without a board table, its locations
        // must not add lines of their own.
        fs::remove(copy.data() / "boards.json");
        // The message names the folder, which differs from run to run, so the expected line is
        // built from the copy's path.
        EXPECT_THAT(LoadAll(copy.data()),
                    ElementsAreArray({fmt::format("boards.json: cannot be read from {}", copy.data().string())}));
    }
    {
        ContentCopy copy;
        // This text is valid JSON with a list at the top, so it must get the line about the object
        // and not a parse error.
        copy.Write("levels.json", "[1, 2, 3]");
        EXPECT_THAT(LoadAll(copy.data()), ElementsAreArray({"levels.json: must hold a JSON object"}));
    }
}

}  // namespace
}  // namespace quobble

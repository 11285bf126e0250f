/*
 * Turns the JSON content files of a data folder into the game's tables, gathering problems as
 * lines of text rather than stopping at the first bad field. ReadContentFile fetches and parses
 * each text, then a reader takes it apart through JsonFields, calling ReportUnknownFields once the
 * last field has been asked for. The game definition is read in the order level sets, levels,
 * boards, art, because levels name level sets by index and art needs a location for each board.
 * Rows with problems are kept, so an index in memory stays the index in the file.
 */
#include "core/DefinitionLoader.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "common/SaveFile.h"
#include "core/JsonFields.h"
#include "engine/image/Image.h"

namespace quobble {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Every entry stands inside the walls (x = ±5) and above the floor (y = -8), with room for the
// ball; above the frame the field is open, but the camera only tilts so far.
constexpr glm::vec3 kPositionMin{-4.6f, -7.65f, -2.0f};  // a ball resting on the floor
// With walls at x = ±5, the limit of 4.6 leaves 0.4 on either side, and y = -7.65 is 0.35 above
// the floor. The bounds apply to Position alone, whatever the entry's Scale.
constexpr glm::vec3 kPositionMax{4.6f, 9.5f, 2.0f};
constexpr glm::vec3 kRotationMin{-360.0f};
constexpr glm::vec3 kRotationMax{360.0f};
// Above zero on each axis, so a scale that would flatten or mirror an entry is reported.
constexpr glm::vec3 kScaleMin{0.1f};
constexpr glm::vec3 kScaleMax{20.0f};  // a wall may span the whole field
// Where a sun may stand: the camera's view with a margin.
constexpr glm::vec3 kSunMin{-8.0f, -10.0f, -5.0f};
constexpr glm::vec3 kSunMax{8.0f, 14.0f, 50.0f};
constexpr int kMinLevels = 20;  // once all are won, the game replays one of the last 20
// Keeps a board to 16 x 16 = 256 cells, which also bounds the table that CheckPiecesOrder
// allocates.
constexpr int kMaxBoardSide = 16;
constexpr int kMaxCount = 1000000;  // ceiling for coins, pieces, limits and level numbers

// 4 << 20 is 4,194,304 bytes (4 MiB), the limit handed to SaveFile::Read for a file taken from
// disk.
constexpr std::size_t kMaxFileBytes = 4 << 20;  // the shipped tables are some tens of kilobytes
constexpr std::size_t kMaxNesting = 32;         // the deepest shipped table nests 5 levels

// The document parser, stopping at the first error with the byte where it is (a number too large
// for a double included, which the library reports without a place) and at nesting too deep for
// any table.
class ContentParser : public nlohmann::detail::json_sax_dom_parser<json> {
public:
    // The false turns off the base parser's exceptions; failures are kept in message_ and start_
    // instead. The library picks the handler's methods by its static type, so the ones declared
    // here take effect without being virtual.
    explicit ContentParser(json& doc) : json_sax_dom_parser(doc, false) {}

    // Deeper runs first, so at the 33rd open level the base never creates another container. A
    // false result tells the library to stop parsing.
    bool start_object(std::size_t elements) { return Deeper() && json_sax_dom_parser::start_object(elements); }
    // The comma operator lowers the depth and then returns the base's answer. Siblings therefore
    // don't add up: depth_ counts only the objects and arrays open at the moment.
    bool end_object() { return --depth_, json_sax_dom_parser::end_object(); }
    bool start_array(std::size_t elements) { return Deeper() && json_sax_dom_parser::start_array(elements); }
    bool end_array() { return --depth_, json_sax_dom_parser::end_array(); }

    // A template because the library passes different exception classes, for syntax errors and for
    // numbers out of range. The position counts the bytes read up to the end of the token: with
    // position 12 and the token 1e999, the start is 12 - 5 = 7. The min keeps the unsigned
    // subtraction from wrapping around.
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& lastToken, const Exception& ex) {
        // Where the token that failed starts.
        start_ = position - std::min(position, lastToken.size());
        // The library's message starts with its own error code in brackets.
        message_ = ex.what();
        if (const auto end = message_.find("] "); end != std::string::npos) message_.erase(0, end + 2);
        return false;
    }

    // Stays npos unless parse_error ran, which is how ReadContentFile recognises a stop caused by
    // nesting.
    std::size_t start() const { return start_; }
    const std::string& message() const { return message_; }

private:
    // Counts the level being opened and refuses it beyond kMaxNesting. It returns false without
    // going through parse_error, so it has to leave the message itself.
    bool Deeper() {
        if (++depth_ <= kMaxNesting) return true;
        message_ = fmt::format("nested more than {} deep", kMaxNesting);
        return false;
    }

    std::size_t depth_ = 0;
    std::size_t start_ = std::string::npos;
    std::string message_;
};

// "line 3, column 14" of a byte offset, counting from 1 as an editor does.
std::string Place(std::string_view text, std::size_t offset) {
    // An offset past the end is brought back to the end, so an error at the end of the text still
    // gets a place.
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const auto line = std::count(before.begin(), before.end(), '\n') + 1;
    const std::size_t lineStart = before.rfind('\n');
    // In "{\n  \"a\"" the first quote has offset 4 and the line break before it offset 1, giving
    // column 4 - 1 = 3. On the first line there is no break to subtract, so offset 0 becomes
    // column 1. Columns count bytes, so a character of several UTF-8 bytes counts more than once.
    const std::size_t column = lineStart == std::string_view::npos ? offset + 1 : offset - lineStart;
    return fmt::format("line {}, column {}", line, column);
}

// One content file as a JSON object; nullopt, with a problem, when it cannot be read or parsed.
std::optional<json> ReadContentFile(const fs::path& dataDir, const std::string& name, const ContentTexts& replaced,
                                    std::vector<std::string>& problems) {
    std::string text;
    // A replacement text wins over the file, which then isn't opened and need not exist. Both
    // kinds of text go through the same parsing below.
    if (const auto found = replaced.find(name); found != replaced.end()) {
        text = found->second;
    } else if (std::string error; !SaveFile::Read(dataDir / name, kMaxFileBytes, text, error)) {
        // The error_code overload keeps fs::exists from throwing. The reason in brackets is added
        // only if the file is there; for a missing one the folder in the message says enough.
        std::error_code ec;
        const std::string why = fs::exists(dataDir / name, ec) ? " (" + PrintableText(error) + ")" : "";
        problems.push_back(fmt::format("{}: cannot be read from {}{}", name, PrintableText(dataDir.string()), why));
        return std::nullopt;
    }
    json doc;
    ContentParser parser(doc);
    // sax_parse is strict by default, so text left over after the closing brace is an error too.
    if (!json::sax_parse(text, &parser) || doc.is_discarded()) {
        // A number too large for a double comes without its place.
        const bool placed = parser.message().rfind("parse error", 0) == 0 || parser.start() == std::string::npos;
        // Three cases meet here. A syntax error already carries its line and column in the
        // message. An oversized number has a start but no place in its text, so one is worked out.
        // Nesting too deep has no start and is reported without a place.
        const std::string where = placed ? "" : "parse error at " + Place(text, parser.start()) + ": ";
        problems.push_back(fmt::format("{}: not valid JSON: {}{}", name, where, PrintableText(parser.message())));
        return std::nullopt;
    }
    // The readers look fields up by name, so a file whose top level is an array or a plain value
    // ends here.
    if (!doc.is_object()) {
        problems.push_back(fmt::format("{}: must hold a JSON object", name));
        return std::nullopt;
    }
    // A returned document has only been parsed; its fields are checked by the reader that gets it.
    return doc;
}

// Shared by the level and board tables, whose files both carry these two names. The callers run it
// before their ReportUnknownFields.
void ReadSheetNames(JsonFields& fields, std::string& sheet, std::string& worksheet) {
    fields.OptionalText("SheetName", sheet);
    fields.OptionalText("WorksheetName", worksheet);
}

// ---- levelsets.json

void ReadAiData(const json& object, const std::string& where, const LevelSet& set, std::vector<std::string>& problems,
                AIDataSet& ai) {
    // The prefix makes a problem read like "levelsets.json: level set 3: AiData", followed by what
    // JsonFields reports about the field.
    JsonFields fields(object, where + ": AiData", problems);
    // The result is kept because the comparisons at the end make sense only for a direction that
    // was really read; the default of (0, 0) would otherwise raise a second, misleading problem.
    const bool hasDirection = fields.Vec2("LaunchDirection", ai.LaunchDirection, glm::vec2(-100.0f), glm::vec2(100.0f));
    fields.Float("RandPoint", ai.RandPoint, 0.0f, 10.0f);
    fields.Float("RandForce", ai.RandForce, 0.0f, 100000.0f);
    fields.Float("RandLaunchDelay", ai.RandLaunchDelay, 0.0f, 1.0f);
    fields.Float("BaseForce", ai.BaseForce, 0.0f, 100000.0f);
    fields.Float("MaxLaunchDelay", ai.MaxLaunchDelay, 0.0f, 60.0f);
    fields.OptionalFloat("MaxPointDist", ai.MaxPointDist, 0.0f, 1000.0f);
    fields.OptionalFloat("MaxForce", ai.MaxForce, 0.0f, 100000.0f);
    fields.ReportUnknownFields();
    // The throw is the direction times the force times the distance from the ball's start to the
    // direction's point, so either of these makes the opponent throw nothing, for ever.
    if (!hasDirection) return;
    // Needs the set's entries to be in place, so ReadLevelSets reads them before AiData. Without a
    // ball the pointer is null and only the zero test applies; the missing ball is reported by the
    // caller. The comparison drops z: a ball at (-2, -5, 1) clashes with the direction (-2, -5).
    const LevelSetObject* ball = set.GetFirstObject(LevelSetObjectType::Ball);
    if (ai.LaunchDirection == glm::vec2(0.0f))
        fields.Problem("LaunchDirection", "must not be (0, 0): the opponent would never throw");
    else if (ball && ai.LaunchDirection == glm::vec2(ball->Position))
        fields.Problem("LaunchDirection", "must not be the ball's start: the opponent would never throw");
}

// Returns an entry even when fields are bad. Those keep whatever JsonFields left in them, and the
// problems list decides whether the result may be used.
LevelSetObject ReadEntry(const json& object, const std::string& where, std::vector<std::string>& problems) {
    LevelSetObject entry;
    JsonFields fields(object, where, problems);
    fields.Enum("ObjectType", entry.ObjectType, kLevelSetObjectTypeNames);
    fields.Vec3("Position", entry.Position, kPositionMin, kPositionMax);
    fields.Vec3("Rotation", entry.Rotation, kRotationMin, kRotationMax, false);
    fields.Vec3("Scale", entry.Scale, kScaleMin, kScaleMax, false);
    fields.ReportUnknownFields();
    return entry;
}

// Builds one LevelSet for each element of the array, bad ones included. Skipping one would shift
// the sets after it, and the objectset numbers in levels.json would then point at the wrong ones.
LevelsSetsContainer ReadLevelSets(const json& doc, std::vector<std::string>& problems) {
    LevelsSetsContainer container;
    JsonFields file(doc, "levelsets.json", problems);
    const json* sets = file.Array("LevelSets");
    file.ReportUnknownFields();
    if (!sets) return container;
    for (std::size_t i = 0; i < sets->size(); ++i) {
        const std::string where = fmt::format("levelsets.json: level set {}", i);
        LevelSet& set = container.LevelSets.emplace_back();
        JsonFields fields((*sets)[i], where, problems);
        if (const json* entries = fields.Array("LevelSetObjects")) {
            for (std::size_t j = 0; j < entries->size(); ++j)
                set.LevelSetObjects.push_back(ReadEntry((*entries)[j], fmt::format("{}: entry {}", where, j), problems));
            if (!set.GetFirstObject(LevelSetObjectType::Ball)) fields.Problem("LevelSetObjects", "has no Ball entry");
            if (!set.GetFirstObject(LevelSetObjectType::End)) fields.Problem("LevelSetObjects", "has no End entry");
        }
        // AiData is created only when the object is present, since CheckRounds takes an empty
        // optional to mean that the set has no opponent. If fields inside it are bad it still
        // exists, so CheckRounds doesn't report it a second time as missing.
        if (const json* ai = fields.Object("AiData", false)) ReadAiData(*ai, where, set, problems, set.AiData.emplace());
        fields.ReportUnknownFields();
    }
    return container;
}

// ---- levels.json

// The rounds of one level: at least one, each a level set, two or more for Versus, whose sets
// must carry the opponent's tuning. `sets` is null when levelsets.json could not be read.
void CheckRounds(JsonFields& fields, const LevelsData& row, bool modeKnown, const LevelsSetsContainer* sets) {
    // An empty list gets this one problem and no others.
    if (row.objectset.empty()) return fields.Problem("objectset", "must name at least one level set");
    // If the mode could not be read, gamemode holds only its default, so the Versus rules are left
    // out rather than applied to a guess.
    const bool versus = modeKnown && row.gamemode == GameMode::Versus;
    if (versus && row.objectset.size() < 2) fields.Problem("objectset", "a Versus level needs at least two rounds");
    // Without the sets, entries can't be told right from wrong; the file that could not be read
    // has already been reported.
    if (!sets) return;
    const int count = static_cast<int>(sets->LevelSets.size());
    // With 40 level sets, the list [3, 40] gives a problem for entry 1, since valid numbers run
    // from 0 to 39. The range test comes first because the AiData test indexes the vector.
    for (std::size_t k = 0; k < row.objectset.size(); ++k) {
        const int index = row.objectset[k];
        if (index < 0 || index >= count)
            fields.Problem("objectset", fmt::format("entry {} ({}) is not a level set: there are {}", k, index, count));
        else if (versus && !sets->LevelSets[index].AiData)
            fields.Problem("objectset",
                           fmt::format("entry {}: level set {} has no AiData, which a Versus level needs", k, index));
    }
}

// Turns each array element into one row, so the saved level number can be used directly as an
// index. The rules that span several fields run only once the fields they depend on have been
// read.
Levels ReadLevels(const json& doc, const LevelsSetsContainer* sets, std::vector<std::string>& problems) {
    Levels levels;
    JsonFields file(doc, "levels.json", problems);
    ReadSheetNames(file, levels.SheetName, levels.WorksheetName);
    const json* rows = file.Array("dataArray");
    file.ReportUnknownFields();
    if (!rows) return levels;
    // Too few rows is reported but doesn't end the reading, so problems in the rows present are
    // listed in the same run.
    if (rows->size() < kMinLevels)
        file.Problem("dataArray", fmt::format("has {} rows, at least {} are needed", rows->size(), kMinLevels));
    for (std::size_t i = 0; i < rows->size(); ++i) {
        LevelsData& row = levels.dataArray.emplace_back();
        JsonFields fields((*rows)[i], fmt::format("levels.json: row {}", i), problems);
        fields.Int("level", row.level, 0, kMaxCount);
        const bool modeKnown = fields.Enum("gamemode", row.gamemode, kGameModeNames);
        // The general range already refuses 0, so this adds a problem just for a Timer level with
        // a limit of 1. The order of the tests keeps an unread limit or mode from being judged by
        // its default.
        if (fields.Int("limit", row.limit, 1, kMaxCount) && modeKnown && row.gamemode == GameMode::Timer &&
            row.limit < 2)
            fields.Problem("limit", "must be at least 2 for a Timer level");
        // A list that could not be read is not passed on, or it would also be reported as naming
        // no level set.
        if (fields.IntList("objectset", row.objectset)) CheckRounds(fields, row, modeKnown, sets);
        fields.Int("rewardcoins", row.rewardcoins, 0, kMaxCount);
        fields.OptionalInt("rewardgems", row.rewardgems, 0, kMaxCount);
        fields.Int("rewardpieces", row.rewardpieces, 0, kMaxCount);
        fields.ReportUnknownFields();
    }
    return levels;
}

// ---- boards.json

void CheckPiecesOrder(JsonFields& fields, const BoardsData& board) {
    // The callers pass only boards whose sides were both read within 1 to 16, so the product is
    // positive and at most 256.
    const int cells = board.boardwidth * board.boardheight;
    // For each cell, the position in piecesorder where it first appeared, or -1 while unseen. On a
    // 3 x 2 board the order [0, 4, 4, 6] reports entry 2 as repeating entry 1, and entry 3 as
    // outside 0 to 5.
    std::vector<int> firstSeen(cells, -1);
    for (std::size_t k = 0; k < board.piecesorder.size(); ++k) {
        const int cell = board.piecesorder[k];
        if (cell < 0 || cell >= cells)
            fields.Problem("piecesorder", fmt::format("entry {} ({}) is not a cell of a {} x {} board (0 to {})", k, cell,
                                                      board.boardwidth, board.boardheight, cells - 1));
        else if (firstSeen[cell] >= 0)
            fields.Problem("piecesorder", fmt::format("entry {} ({}) repeats entry {}", k, cell, firstSeen[cell]));
        else
            firstSeen[cell] = static_cast<int>(k);
    }
}

// Board i of the file becomes row i of the table, the number that both the saved progress and the
// locations in art.json go by.
Boards ReadBoards(const json& doc, std::vector<std::string>& problems) {
    Boards boards;
    JsonFields file(doc, "boards.json", problems);
    ReadSheetNames(file, boards.SheetName, boards.WorksheetName);
    const json* rows = file.Array("dataArray");
    file.ReportUnknownFields();
    if (!rows) return boards;
    if (rows->empty()) file.Problem("dataArray", "must hold at least one board");
    for (std::size_t i = 0; i < rows->size(); ++i) {
        BoardsData& board = boards.dataArray.emplace_back();
        JsonFields fields((*rows)[i], fmt::format("boards.json: board {}", i), problems);
        fields.OptionalInt("boardindex", board.boardindex, 0, kMaxCount);
        const bool width = fields.Int("boardwidth", board.boardwidth, 1, kMaxBoardSide);
        const bool height = fields.Int("boardheight", board.boardheight, 1, kMaxBoardSide);
        // The order can be checked only against a known size, hence the tests on both sides.
        // IntList stands first, so the order is still read when a side is bad.
        if (fields.IntList("piecesorder", board.piecesorder) && width && height) CheckPiecesOrder(fields, board);
        fields.OptionalText("pieces", board.pieces);
        fields.OptionalText("totalpices", board.totalpices);
        fields.ReportUnknownFields();
    }
    return boards;
}

// ---- art.json

// Where art.json's pictures are and how far they are read.
struct Pictures {
    // Absolute and normalised, as ReadGameDefinition builds it; picture paths are appended to it.
    fs::path root;  // the content folder's assets root
    PictureCheck check;
};

// A picture path must stay inside the assets folder and name a readable PNG there.
void CheckPictureFile(JsonFields& fields, std::string_view field, const std::string& path, const Pictures& pictures) {
    const std::string full = (pictures.root / path).string();
    // Tested apart from reading, so a wrong name gets a plainer message than a damaged picture. A
    // folder of that name counts as not found.
    if (!fs::is_regular_file(pictures.root / path)) {
        fields.Problem(field, fmt::format("{} not found in the assets folder", path));
        return;
    }
    std::string error;
    // Decode loads the whole picture and takes an empty result as failure; Header reads only the
    // start of the file. In both cases the image is dropped, as only the error text matters here.
    const bool readable = pictures.check == PictureCheck::Decode ? !engine::LoadImageFile(full, &error).empty()
                                                                 : engine::ReadImageHeader(full, nullptr, nullptr, &error);
    if (!readable) fields.Problem(field, fmt::format("{}: {}", path, error));
}

void CheckPicture(JsonFields& fields, std::string_view field, const std::string& path, const Pictures& pictures) {
    // The test is on the text of the path and doesn't touch the disk. Whole components are
    // compared, so "boards/../x.png" is refused while "boards/a..b.png" passes. Backslashes are
    // refused because they separate folders on Windows but are ordinary characters elsewhere, so
    // one path could mean two files.
    const fs::path relative(path);
    bool inside = !path.empty() && relative.is_relative() && path.find('\\') == std::string::npos;
    for (const fs::path& part : relative) inside = inside && part != "..";
    if (!inside)
        fields.Problem(field, "must be a path inside the assets folder, like \"boards/sunny_bay.png\"");
    else
        CheckPictureFile(fields, field, path, pictures);
}

void ReadLocation(JsonFields& fields, const Pictures& pictures, LocationArtData& art) {
    fields.Text("LocationName", art.LocationName);
    if (fields.Text("Texture", art.Texture)) CheckPicture(fields, "Texture", art.Texture, pictures);
    // The board shows the full width and half the height of the picture from this offset.
    fields.Vec2("BoardTextureOffset", art.BoardTextureOffset, glm::vec2(0.0f), glm::vec2(1.0f, 0.5f));
    fields.Colour("SkyColor", art.SkyColor);
    fields.Colour("WallsColor", art.WallsColor);
    fields.Colour("ObstaclesColor", art.ObstaclesColor);
    // Both textures follow the same rule: an empty or absent name means a plain colour and is not
    // checked as a path. Naming std::pair in the first element lets the second be written with
    // braces alone.
    for (auto [field, texture] : {std::pair{"WallsTexture", &art.WallsTexture}, {"ObstaclesTexture", &art.ObstaclesTexture}})
        if (fields.OptionalText(field, *texture) && !texture->empty()) CheckPicture(fields, field, *texture, pictures);
    fields.OptionalText("Extras", art.Extras);
    // An empty name shows no sun.
    if (fields.Text("SunName", art.SunName) && !art.SunName.empty()) {
        // The name becomes part of "suns/<name>.png", so a slash in it would lead to another
        // folder. The path is put together here and goes straight to CheckPictureFile, without the
        // checks of CheckPicture.
        if (art.SunName.find_first_of("/\\") != std::string::npos || art.SunName == "." || art.SunName == "..")
            fields.Problem("SunName", "must be a plain name, like \"sun_warm\"");
        else
            CheckPictureFile(fields, "SunName", "suns/" + art.SunName + ".png", pictures);
    }
    fields.Vec3("SunPos", art.SunPos, kSunMin, kSunMax);
    fields.OptionalFloat("SunScale", art.SunScale, 0.0f, 100.0f);
    fields.ReportUnknownFields();
}

// `boardCount` is null when boards.json could not be read.
ArtData ReadArt(const json& doc, const Pictures& pictures, const std::size_t* boardCount,
                std::vector<std::string>& problems) {
    ArtData art;
    // Set before the first return, so the root is known even when the Locations array can't be
    // read.
    art.AssetsRoot = pictures.root;
    JsonFields file(doc, "art.json", problems);
    const json* locations = file.Array("Locations");
    file.ReportUnknownFields();
    if (!locations) return art;
    for (std::size_t i = 0; i < locations->size(); ++i) {
        JsonFields fields((*locations)[i], fmt::format("art.json: location {}", i), problems);
        ReadLocation(fields, pictures, art.Locations.emplace_back());
    }
    // With 5 boards and 3 locations, boards 3 and 4 are each reported. More locations than boards
    // is accepted. The pointer tells an unread boards.json from one with no boards.
    if (boardCount)
        for (std::size_t b = locations->size(); b < *boardCount; ++b)
            file.Problem("Locations", fmt::format("board {} has no location", b));
    return art;
}

// ---- notifications.json

Notification ReadNotification(JsonFields& fields) {
    Notification notification;
    fields.OptionalText("title", notification.title);
    if (fields.Text("description", notification.description) && notification.description.empty())
        fields.Problem("description", "must not be empty");
    // From one second to 365 days, which is 31,536,000 seconds and fits a 32-bit int.
    fields.Int("timeInSeconds", notification.timeInSeconds, 1, 365 * 24 * 3600);
    fields.OptionalText("artworkName", notification.artworkName);
    fields.Enum("smallIcon", notification.smallIcon, kNotificationIconNames);
    fields.Colour("smallIconColor", notification.smallIconColor);
    fields.Bool("sound", notification.sound);
    fields.Bool("vibrate", notification.vibrate);
    fields.Bool("led", notification.led);
    fields.ReportUnknownFields();
    return notification;
}

}  // namespace

// Reads into a local definition and moves it to the caller only when nothing was reported, so a
// failed load leaves `out` as it was.
std::vector<std::string> LoadGameDefinition(const fs::path& dataDir, GameDefinition& out, PictureCheck pictures) {
    GameDefinition definition;
    std::vector<std::string> problems = ReadGameDefinition(dataDir, {}, definition, pictures);
    if (problems.empty()) out = std::move(definition);
    return problems;
}

std::vector<std::string> ReadGameDefinition(const fs::path& dataDir, const ContentTexts& replaced, GameDefinition& out,
                                            PictureCheck pictures) {
    std::vector<std::string> problems;
    GameDefinition& definition = out;
    // Clears what the caller's object held, so a file that can't be read leaves an empty table
    // instead of rows from an earlier load.
    definition = GameDefinition{};
    // Level sets first: the level table refers to them.
    const std::optional<json> setsDoc = ReadContentFile(dataDir, "levelsets.json", replaced, problems);
    if (setsDoc) definition.LevelSetsData = ReadLevelSets(*setsDoc, problems);
    if (const auto levelsDoc = ReadContentFile(dataDir, "levels.json", replaced, problems))
        definition.LevelsData = ReadLevels(*levelsDoc, setsDoc ? &definition.LevelSetsData : nullptr, problems);
    // Read before art.json, which needs the number of boards. The document is kept so that its
    // absence can be passed on below.
    const std::optional<json> boardsDoc = ReadContentFile(dataDir, "boards.json", replaced, problems);
    if (boardsDoc) definition.BoardsData = ReadBoards(*boardsDoc, problems);
    if (const auto artDoc = ReadContentFile(dataDir, "art.json", replaced, problems)) {
        const std::size_t boardCount = definition.BoardsData.dataArray.size();
        // The game and the checker read the pictures from the same place: the content folder's parent.
        std::error_code ec;
        // Run in /opt/app with the data folder assets/data, this gives /opt/app/assets/. Being
        // absolute, the root doesn't change meaning if the working directory does later. The ".."
        // is resolved in the text of the path, without following links.
        const fs::path root = fs::absolute(dataDir / "..", ec).lexically_normal();
        definition.ArtData = ReadArt(*artDoc, {root, pictures}, boardsDoc ? &boardCount : nullptr, problems);
    }
    return problems;
}

// Works like LoadGameDefinition for a single file: the list is built apart and replaces `out` only
// when there are no problems.
std::vector<std::string> LoadNotifications(const fs::path& dataDir, std::vector<Notification>& out) {
    std::vector<std::string> problems;
    std::vector<Notification> notifications;
    if (const auto doc = ReadContentFile(dataDir, "notifications.json", {}, problems)) {
        JsonFields file(*doc, "notifications.json", problems);
        const json* list = file.Array("notifications");
        file.ReportUnknownFields();
        // The test on list covers a missing or unreadable array, which the call to Array has dealt
        // with; the loop then doesn't run.
        for (std::size_t i = 0; list && i < list->size(); ++i) {
            JsonFields fields((*list)[i], fmt::format("notifications.json: notification {}", i), problems);
            notifications.push_back(ReadNotification(fields));
        }
    }
    if (problems.empty()) out = std::move(notifications);
    return problems;
}

}  // namespace quobble

// The records in their file form, against files of the reference binary formatter (Mono) and
// against graphs a damaged or hand-made file can hold.
#include <gtest/gtest.h>

#include <string>

#include "persistence/BoardsStorage.h"
#include "persistence/InventoryStorage.h"
#include "persistence/NrbfWriter.h"
#include "persistence/PlayerPreferences.h"
#include "persistence/ProgressStorage.h"
#include "persistence/RecordJson.h"
#include "persistence/TempFolder.h"

using namespace quobble;
using testing_support::PeerFile;

namespace {

// Going through JSON lets a test compare a whole record as one string, so a difference in any
// printed member shows.
template <class Record>
std::string Json(const Record& record) {
    return RecordJson::ToJson(record);
}

// Readers of one record kind, for tables that mix kinds.
using ReadFunction = bool (*)(const std::string& text, std::string& error);
// Has the exact signature of ReadFunction, so one table can hold instantiations for different
// records. Each call reads into a fresh record and drops it, because the tables look only at the
// result and the error text.
template <class Record>
bool ReadBytesAs(const std::string& bytes, std::string& error) {
    Record record;
    return record.FromBytes(bytes, error);
}
template <class Record>
bool ReadJsonAs(const std::string& json, std::string& error) {
    Record record;
    return RecordJson::FromJson(json, record, error);
}

// The record given as JSON, as a stream and back as JSON.
template <class Record>
std::string BytesOf(const std::string& json) {
    // EXPECT_TRUE reports a bad JSON text but does not leave the function, so ToBytes still runs
    // on whatever the record holds and the caller's comparison may then fail as well.
    Record record;
    std::string error;
    EXPECT_TRUE(RecordJson::FromJson(json, record, error)) << error;
    return record.ToBytes();
}
// Passing the text through a record fills in keys the text left out, which is how the check of the
// default values at the end works.
template <class Record>
std::string JsonOf(const std::string& json) {
    Record record;
    std::string error;
    EXPECT_TRUE(RecordJson::FromJson(json, record, error)) << error;
    return Json(record);
}

// The comparison covers the whole stream, not just the decoded values, so a change in object
// order, ids or list layout fails here even when the result would still read back correctly.
TEST(RecordFormatTest, WritesTheReferenceFormattersBytes) {
    EXPECT_EQ(BytesOf<BoardsStorage>(R"({"placedPieces":[[3,1],[2,1]],"unplacedPieces":[[1,1]],"currentBoard":2})"),
              PeerFile("boards-pieces"));
    // Both fresh lists refer to one zero-length array.
    EXPECT_EQ(BoardsStorage().ToBytes(), PeerFile("boards-default"));
    EXPECT_EQ(BytesOf<InventoryStorage>(R"({"coins":{"value":120,"unclaimedValue":20}})"), PeerFile("inventory"));
}

TEST(RecordFormatTest, ReadsListsAsTheirFirstSizeElements) {
    const struct {
        const char* file;
        const char* json;
    } cases[] = {
        {"boards-stale-elements", R"({"placedPieces":[[1,0],[2,0],[3,0]],"unplacedPieces":[],"currentBoard":4})"},
        {"boards-capacity-ahead", R"({"placedPieces":[[5,2],[6,2],[7,2]],"unplacedPieces":[],"currentBoard":0})"},
        {"boards-cleared", R"({"placedPieces":[],"unplacedPieces":[],"currentBoard":1})"},
        {"boards-default", R"({"placedPieces":[],"unplacedPieces":[],"currentBoard":0})"},
    };
    // The JSON is compared as a whole, so an element read from beyond a list's _size would show up
    // as an extra pair. ASSERT_TRUE ends the test at the first file that cannot be read, since the
    // record would then say nothing useful.
    for (const auto& c : cases) {
        BoardsStorage boards;
        std::string error;
        ASSERT_TRUE(boards.FromBytes(PeerFile(c.file), error)) << c.file << ": " << error;
        EXPECT_EQ(Json(boards), c.json) << c.file;
    }
}

// Graphs that are valid streams but not valid records.
struct GraphParts {
    NrbfClass root{"ProgressStorage", false, {}};
    // The order of these members gives the indexes used with SetValue: 0 is _items, 1 is _size and
    // 2 is _version. Reordering them would silently change what the graphs below mean.
    NrbfClass list{RecordCodec::PieceListClassName(), true,
                   {{"_items", {NrbfBinaryType::Class, NrbfPrimitive::Int32, "PuzzlePieceIndex[]"}},
                    {"_size", {}},
                    {"_version", {}}}};
    NrbfType pieceArray{NrbfBinaryType::Class, NrbfPrimitive::Int32, "PuzzlePieceIndex"};
};

// The empty braces leave the member type at its default, which this file uses for 32-bit integers.
// The same shorthand declares _size and _version above.
NrbfMember Int32Member(const char* name) { return {name, {}}; }
// The type is filled in by position, so the primitive has to be given to reach the class name,
// although the member holds an object.
NrbfMember ObjectMember(const char* name, NrbfBinaryType type, const std::string& className) {
    return {name, {type, NrbfPrimitive::Int32, className}};
}

// Each case builds a graph, has NrbfWriter turn it into a stream and expects the record to refuse
// it with a particular message. The text is checked too, so that a case cannot pass because
// reading failed for some other reason.
TEST(RecordFormatTest, RejectsGraphsThatAreNotTheRecord) {
    struct Case {
        const char* name;
        ReadFunction read;
        // Holds the finished stream by value, because each graph lives only in its own block and
        // is gone when the loop at the end reads the cases.
        std::string bytes;
        const char* error;
    };
    std::vector<Case> cases;
    GraphParts parts;
    {  // The coins refer back to the inventory itself.
        NrbfGraph graph;
        NrbfClass inventory{"InventoryStorage", false, {ObjectMember("coins", NrbfBinaryType::Class, "Currency")}};
        // The object has to be added before its member is set, since the member needs the index
        // that AddObject returns. The member is declared as Currency but points to an
        // InventoryStorage, and the expected error names both, so the class of the object itself
        // must be checked and not just the declaration.
        graph.root = graph.AddObject(inventory);
        graph.SetValue(graph.root, 0, NrbfValue::Object(graph.root));
        cases.push_back({"self reference", ReadBytesAs<InventoryStorage>, NrbfWriter::Write(graph, "Lib"), "expected Currency, found InventoryStorage"});
    }
    {  // A list whose items are the list itself, and one whose size exceeds its array.
        // Each variant breaks one thing only. With selfItems the _size is 0, which fits any array,
        // so the refusal must come from _items not being an array. Otherwise _items is a proper
        // array of 0 elements and the _size of 5 is what is wrong.
        for (const bool selfItems : {true, false}) {
            NrbfGraph graph;
            NrbfClass boards{"BoardsStorage", false,
                             {ObjectMember("placedPieces", NrbfBinaryType::SystemClass, RecordCodec::PieceListClassName())}};
            graph.root = graph.AddObject(boards);
            const int list = graph.AddObject(parts.list);
            const int array = graph.AddArray(parts.pieceArray, 0);
            graph.SetValue(graph.root, 0, NrbfValue::Object(list));
            graph.SetValue(list, 0, NrbfValue::Object(selfItems ? list : array));
            graph.SetValue(list, 1, NrbfValue::Int32(selfItems ? 0 : 5));
            cases.push_back({selfItems ? "list holding itself" : "size past the array", ReadBytesAs<BoardsStorage>, NrbfWriter::Write(graph, "Lib"),
                             selfItems ? "placedPieces has no array of pieces" : "placedPieces has a _size of 5 for 0 elements"});
        }
    }
    {  // A member of the wrong type.
        NrbfGraph graph;
        NrbfClass progress{"ProgressStorage", false, {{"levelProgress", {NrbfBinaryType::Primitive, NrbfPrimitive::Boolean, {}}}}};
        // The declared type and the stored value agree on a boolean, so the stream is consistent
        // in itself and only the record's expectation of an integer is violated.
        graph.root = graph.AddObject(progress);
        graph.SetValue(graph.root, 0, NrbfValue::Boolean(true));
        cases.push_back({"wrong member type", ReadBytesAs<ProgressStorage>, NrbfWriter::Write(graph, "Lib"), "levelProgress is not a 32-bit integer"});
    }
    // Here the stream is a complete, correct record of another kind, so the class name of the root
    // has to give it away.
    cases.push_back({"another record", ReadBytesAs<ProgressStorage>, PlayerPreferences().ToBytes(), "expected ProgressStorage, found PlayerPreferences"});

    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(c.read(c.bytes, error)) << c.name;
        // The expected text is searched for within the message, so a reader may put more context
        // around it without breaking the test.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

// Three graphs cover an extra member, absent members and a null list. None of them is an error:
// what the stream does not supply stays at the record's default.
TEST(RecordFormatTest, MatchesMembersByNameAndKeepsDefaultsForMissingOnes) {
    GraphParts parts;
    NrbfGraph graph;
    // An extra member before the known one; the preferences lack two of their three members;
    // the lists are null.
    NrbfClass progress{"ProgressStorage", false, {Int32Member("bonus"), Int32Member("levelProgress")}};
    graph.root = graph.AddObject(progress);
    // The values differ so that a lookup by position is caught: it would take the 7 of bonus at
    // index 0 as the level, while a lookup by name finds 12 at index 1.
    graph.SetValue(graph.root, 0, NrbfValue::Int32(7));
    graph.SetValue(graph.root, 1, NrbfValue::Int32(12));
    ProgressStorage read;
    std::string error;
    ASSERT_TRUE(read.FromBytes(NrbfWriter::Write(graph, "Lib"), error)) << error;
    EXPECT_EQ(read.CurrentLevel(), 12);

    NrbfGraph prefsGraph;
    NrbfClass prefs{"PlayerPreferences", false, {{"isAdsConsentAccepted", {NrbfBinaryType::Primitive, NrbfPrimitive::Boolean, {}}}}};
    prefsGraph.root = prefsGraph.AddObject(prefs);
    // The only member has index 0 in this stream but comes second in the record's JSON. Reading by
    // position would therefore turn on isConsentAccepted instead.
    prefsGraph.SetValue(prefsGraph.root, 0, NrbfValue::Boolean(true));
    PlayerPreferences readPrefs;
    ASSERT_TRUE(readPrefs.FromBytes(NrbfWriter::Write(prefsGraph, "Lib"), error)) << error;
    EXPECT_EQ(Json(readPrefs), R"({"isConsentAccepted":false,"isAdsConsentAccepted":true,"isAnalyticsConsentAccepted":false})");

    NrbfGraph boardsGraph;
    NrbfClass boards{"BoardsStorage", false,
                     {ObjectMember("placedPieces", NrbfBinaryType::SystemClass, RecordCodec::PieceListClassName()),
                      Int32Member("currentBoard")}};
    boardsGraph.root = boardsGraph.AddObject(boards);
    // Only index 1 is set, so placedPieces is declared but null, while unplacedPieces is not
    // declared at all. Both must come out as empty lists, and currentBoard must still be read
    // after the null.
    boardsGraph.SetValue(boardsGraph.root, 1, NrbfValue::Int32(3));
    BoardsStorage readBoards;
    ASSERT_TRUE(readBoards.FromBytes(NrbfWriter::Write(boardsGraph, "Lib"), error)) << error;
    EXPECT_EQ(Json(readBoards), R"({"placedPieces":[],"unplacedPieces":[],"currentBoard":3})");
}

// JSON is stricter than the stream: an unknown key is an error here, whereas an extra stream
// member is skipped. A misspelt key such as levelProgres would otherwise be dropped without notice
// and leave the level at its default.
TEST(RecordJsonTest, RefusesWhatIsNotTheRecord) {
    // The numbers sit just outside what is allowed: 2147483648 is one more than the largest 32-bit
    // integer, 1.5 is not whole, and [1,2,3] has one element too many for a pair. The bonus key
    // checks that nested objects refuse unknown keys as well.
    const struct {
        ReadFunction read;
        const char* json;
        const char* error;
    } cases[] = {
        {ReadJsonAs<ProgressStorage>, R"({"levelProgres":1})", R"(unknown key "levelProgres")"},
        {ReadJsonAs<InventoryStorage>, R"({"coins":{"value":1,"bonus":2}})", R"(unknown key "bonus")"},
        {ReadJsonAs<InventoryStorage>, R"({"coins":{"value":2147483648}})", R"("value" must be a 32-bit integer)"},
        {ReadJsonAs<InventoryStorage>, R"({"coins":{"value":1.5}})", R"("value" must be a 32-bit integer)"},
        {ReadJsonAs<InventoryStorage>, R"({"coins":3})", R"("coins" must be an object)"},
        {ReadJsonAs<PlayerPreferences>, R"({"isConsentAccepted":1})", R"("isConsentAccepted" must be true or false)"},
        {ReadJsonAs<BoardsStorage>, R"({"placedPieces":[[1,2,3]]})", R"("placedPieces" must be a list of [X, Y] pairs)"},
        {ReadJsonAs<ProgressStorage>, R"([1])", "not a JSON object"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(c.read(c.json, error)) << c.json;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.json << ": " << error;
    }
    // A missing key takes the record's default.
    EXPECT_EQ(JsonOf<InventoryStorage>(R"({"coins":{"unclaimedValue":5}})"), R"({"coins":{"value":0,"unclaimedValue":5}})");
}

}  // namespace

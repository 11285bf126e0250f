/*
 * Feeds the NRBF reader damaged, truncated and unusual streams and checks that it either answers a
 * fitting error or reads the right values. Small builders put streams together byte by byte: a
 * header, a library, then a root class whose one member can be replaced by whatever a case needs.
 * The last test goes the other way and reads back what NrbfWriter makes of a graph.
 */
#include "persistence/NrbfReader.h"

#include <gtest/gtest.h>

#include <string>

#include "persistence/NrbfWriter.h"
#include "persistence/TempFolder.h"

using namespace quobble;

namespace {

// Builds MS-NRBF bytes by hand, so that a test can say exactly what a damaged file holds.
struct Bytes {
    std::string s;
    Bytes& B(int v) {
        s.push_back(static_cast<char>(v));
        return *this;
    }
    // Integers are little-endian in the format, so the lowest byte goes first whatever the
    // machine's own order is.
    Bytes& I(int32_t v) {
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // The length prefix holds 7 bits per byte and uses the top bit to say that more follow, so a
    // single byte is enough below 128.
    Bytes& S(const std::string& text) {  // texts shorter than 128 bytes
        return B(static_cast<int>(text.size())).Raw(text);
    }
    Bytes& Raw(const std::string& raw) {
        s += raw;
        return *this;
    }
};

// Record type 0, the root's id 1, the header id -1 and the format version 1.0. Root must therefore
// give its class the id 1.
Bytes Header() { return Bytes().B(0).I(1).I(-1).I(1).I(0); }
Bytes WithLibrary() { return Header().B(12).I(2).S("Lib"); }
// The root: a class with one member `name` of the given binary type and type information.
Bytes Root(const std::string& name, int binaryType, const std::string& typeInfo) {
    return WithLibrary().B(5).I(1).S("ProgressStorage").I(1).S(name).B(binaryType).Raw(typeInfo).I(2);
}
// The type information byte 8 marks an Int32, and 11 ends the message. It is the last byte, which
// the case without a message end cuts off.
Bytes Progress(int32_t level) { return Root("levelProgress", 0, "\x08").I(level).B(11); }
// A root whose one member is an object; `value` is what stands for it.
Bytes ObjectRoot(const Bytes& value) { return Root("o", 2, "").Raw(value.s); }

std::string Nested(int depth) {
    // Arrays of objects, each holding the next one inline.
    Bytes b;
    // Each array has one element of type object, and the next array takes that element's place; a
    // null closes the innermost. The ids start at 10 to keep clear of the root's 1 and the
    // library's 2, so depth is the one thing wrong with the stream.
    for (int i = 0; i < depth; ++i) b.B(7).I(10 + i).B(0).I(1).I(1).B(2);
    b.B(10);
    return b.s;
}

struct BadStream {
    const char* name;
    std::string bytes;
    const char* error;  // a fragment of the answer
};

TEST(NrbfReaderTest, AnswersAClearErrorForDamagedStreams) {
    const BadStream cases[] = {
        {"empty", "", "ends too early"},
        {"no header", Bytes().B(5).I(1).s, "does not start with a serialization header"},
        {"another version", Bytes().B(0).I(1).I(-1).I(2).I(0).s, "unsupported format version 2.0"},
        {"no message end", Progress(3).s.substr(0, Progress(3).s.size() - 1), "ends too early"},
        {"huge member count", WithLibrary().B(5).I(1).S("X").I(0x7fffffff).s, "claims 2147483647 members"},
        {"negative member count", WithLibrary().B(5).I(1).S("X").I(-1).s, "claims -1 members"},
        {"huge array", ObjectRoot(Bytes().B(7).I(3).B(0).I(1).I(1000000000).B(0).B(8)).s, "claims 1000000000 elements"},
        {"string past the end", WithLibrary().B(5).I(1).B(100).Raw("short").s, "ends too early"},
        {"string length of 2^31 or more", WithLibrary().B(5).I(1).Raw("\xff\xff\xff\xff\x7f").s, "string length is malformed"},
        {"record kind it does not know", Header().B(21).s, "unsupported record type 21"},
        {"record kind out of place", ObjectRoot(Bytes().B(15).I(3).I(0).B(8)).s, "unexpected record type 15"},
        {"reference to nothing", ObjectRoot(Bytes().B(9).I(42)).B(11).s, "names object 42"},
        {"id used twice", ObjectRoot(Bytes().B(9).I(3)).B(6).I(3).S("x").B(6).I(3).S("y").B(11).s, "object id 3 is used twice"},
        {"metadata of itself", ObjectRoot(Bytes().B(1).I(3).I(3)).s, "refers to class metadata 3"},
        {"library never declared", Header().B(5).I(1).S("X").I(0).I(7).s, "library id 7 was not declared"},
        {"library declared twice", WithLibrary().B(12).I(2).S("Again").s, "library id 2 is declared twice"},
        {"nested too deeply", ObjectRoot(Bytes().Raw(Nested(NrbfReader::MaxDepth + 1))).B(11).s, "nested too deeply"},
        {"two-dimensional array", ObjectRoot(Bytes().B(7).I(3).B(2).I(2)).s, "only single-dimension arrays"},
        {"root is an array", Header().B(7).I(1).B(0).I(1).I(0).B(0).B(8).B(11).s, "is not a class object"},
        {"unknown primitive", Root("x", 0, "\x04").s, "unknown primitive type 4"},
        {"unknown member type", Root("x", 9, "").s, "unknown member type 9"},
        {"object id 0", WithLibrary().B(5).I(0).S("X").I(0).I(2).B(11).s, "has id 0"},
    };
    for (const BadStream& c : cases) {
        NrbfGraph graph;
        std::string error;
        EXPECT_FALSE(NrbfReader::Read(c.bytes, graph, error)) << c.name;
        // The error must contain the case's fragment, so a stream refused for some other reason
        // does not pass.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

TEST(NrbfReaderTest, EveryTruncationOfARealSaveFailsCleanly) {
    const std::string full = testing_support::PeerFile("boards-pieces");
    ASSERT_FALSE(full.empty());
    NrbfGraph graph;
    std::string error;
    // The whole file has to read first; otherwise the failures below would prove nothing about the
    // cuts. The loop stops one byte short of the full length, so even a missing last byte must be
    // an error.
    ASSERT_TRUE(NrbfReader::Read(full, graph, error)) << error;
    for (std::size_t length = 0; length < full.size(); ++length)
        EXPECT_FALSE(NrbfReader::Read(std::string_view(full).substr(0, length), graph, error)) << length;
}

// The seven names are followed by seven member types, then by type information for the three
// primitive members alone, and then by the values in the order of the names. One value skipped
// with the wrong width would shift the rest, and levelProgress would no longer read 12.
TEST(NrbfReaderTest, SkipsMembersOfAnyKindAndResolvesForwardReferences) {
    // levelProgress comes after a string, a boxed double, a null, a reference to an object that
    // follows the root, a 64-bit integer and a character written in two UTF-8 bytes.
    const std::string bytes = WithLibrary()
                                  .B(5).I(1).S("ProgressStorage").I(7)
                                  .S("name").S("score").S("nothing").S("later").S("big").S("letter").S("levelProgress")
                                  .B(1).B(2).B(2).B(2).B(0).B(0).B(0)
                                  .B(9).B(3).B(8)
                                  .I(2)
                                  .B(6).I(5).S("Quobble")
                                  .B(8).B(6).Raw(std::string(8, '\0'))
                                  .B(10)
                                  .B(9).I(6)
                                  .Raw(std::string(8, '\x01'))
                                  .Raw("\xc3\xa9")
                                  .I(12)
                                  .B(5).I(6).S("Later").I(0).I(2)
                                  .B(11).s;
    NrbfGraph graph;
    std::string error;
    ASSERT_TRUE(NrbfReader::Read(bytes, graph, error)) << error;
    const NrbfValue* level = graph.Member(graph.root, "levelProgress");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->kind, NrbfValue::Kind::Int32);
    EXPECT_EQ(level->number, 12);
    const NrbfValue* later = graph.Member(graph.root, "later");
    ASSERT_EQ(later->kind, NrbfValue::Kind::Object);
    EXPECT_EQ(graph.Object(later->number).classInfo->name, "Later");
}

TEST(NrbfReaderTest, IntegersOfAnArrayAreNeverTakenForRecords) {
    // An inline object of a class of integers, then an array of integers whose bytes spell a
    // ClassWithId record of that class: 01, id 7, metadata -3, value 5.
    const NrbfClass piece{"P", false, {{"x", {}}}};
    const NrbfType integers{NrbfBinaryType::Primitive, NrbfPrimitive::Int32, {}};
    const NrbfClass root{"R", false, {{"p", {NrbfBinaryType::Class, NrbfPrimitive::Int32, "P"}},
                                      {"a", {NrbfBinaryType::PrimitiveArray, NrbfPrimitive::Int32, {}}}}};
    NrbfGraph graph;
    graph.root = graph.AddObject(root);
    const int p = graph.AddObject(piece, true);
    const int a = graph.AddArray(integers, 4);
    // The object is member 0, so it is written before the array and its class is already known
    // when the array's bytes are read.
    graph.SetValue(graph.root, 0, NrbfValue::Object(p));
    graph.SetValue(graph.root, 1, NrbfValue::Object(a));
    // Little-endian, the four numbers are the bytes 01 07 00 00, 00 FD FF FF, FF 05 00 00 and 00
    // 00 00 00. Regrouped after the first byte they read 01, then 7, -3 and 5 as 32-bit integers.
    // A reader that looked for a record at the array's elements would find one here instead of
    // four integers.
    const int32_t spelled[] = {0x00000701, static_cast<int32_t>(0xFFFFFD00), 0x000005FF, 0};
    for (int i = 0; i < 4; ++i) graph.SetValue(a, i, NrbfValue::Int32(spelled[i]));

    NrbfGraph read;
    std::string error;
    ASSERT_TRUE(NrbfReader::Read(NrbfWriter::Write(graph, "Lib"), read, error)) << error;
    const auto elements = read.Values(read.Member(read.root, "a")->number);
    ASSERT_EQ(elements.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(elements[i].number, spelled[i]) << i;
}

}  // namespace

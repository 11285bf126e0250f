#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/NrbfGraph.h"
#include "persistence/NrbfReader.h"
#include "persistence/NrbfWriter.h"
#include "persistence/PuzzlePieceIndex.h"

// The saved records in their file form. A record (and every object it holds) names its class in
// `ClassName` and lists its members, in declared order, through a static
// `VisitMembers(self, visit)` that calls visit(name, field) for each; the members are 32-bit
// integers, booleans, lists of pieces, or such objects. From that one list come the class
// descriptions, the stream, the reading back by member name, and the defaults.
namespace quobble {

using PieceList = std::vector<PuzzlePieceIndex>;

// The library text of the game's classes. Readers do not depend on it; it only has to stay fixed.
inline constexpr std::string_view LibraryName = "Quobble, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

template <class T>
concept RecordObject = requires { std::string_view(T::ClassName); };

namespace RecordCodec {

// The standard generic list of pieces, with the element type's library embedded in its name.
const std::string& PieceListClassName();

// Writes a list as the standard generic list's object: its array (capacity as a list filled by
// appending would have, the spare slots holding default pieces), "_size" and "_version". Every
// empty list refers to one shared zero-length array, as two fresh lists do.
class GraphBuilder {
public:
    explicit GraphBuilder(NrbfGraph& graph) : graph_(graph) {}

    template <RecordObject T>
    int Add(const T& object);

private:
    NrbfValue ValueOf(int32_t number) { return NrbfValue::Int32(number); }
    NrbfValue ValueOf(bool flag) { return NrbfValue::Boolean(flag); }
    NrbfValue ValueOf(const PieceList& pieces);
    template <RecordObject T>
    NrbfValue ValueOf(const T& object) { return NrbfValue::Object(Add(object)); }

    NrbfGraph& graph_;
    int emptyArray_ = -1;
};

// Reads members by name into an object that already holds its defaults; members the stream lacks
// keep them, members the object does not declare are ignored, a null object keeps its defaults.
class GraphReader {
public:
    GraphReader(const NrbfGraph& graph, std::string& error) : graph_(graph), error_(error) {}

    template <RecordObject T>
    bool Read(int index, T& object);

private:
    bool Fail(std::string_view member, std::string_view problem);
    bool ReadValue(std::string_view member, const NrbfValue& value, int32_t& number);
    bool ReadValue(std::string_view member, const NrbfValue& value, bool& flag);
    bool ReadValue(std::string_view member, const NrbfValue& value, PieceList& pieces);
    bool IsPiece(int index);
    template <RecordObject T>
    bool ReadValue(std::string_view member, const NrbfValue& value, T& object) {
        if (value.kind == NrbfValue::Kind::Null) return true;
        if (value.kind != NrbfValue::Kind::Object) return Fail(member, "is not an object");
        return Read(value.number, object);
    }

    const NrbfGraph& graph_;
    std::string& error_;
    // Where X and Y sit in the last piece class seen: every piece of a stream shares one class.
    const NrbfClass* pieceClass_ = nullptr;
    int pieceX_ = 0;
    int pieceY_ = 0;
};

template <RecordObject T>
const NrbfClass& ClassOf();

template <RecordObject T>
std::string Encode(const T& record);

// Reads a record from a stream's graph (or from the stream) over the record's current values.
template <RecordObject T>
bool Decode(const NrbfGraph& graph, T& record, std::string& error);
template <RecordObject T>
bool Decode(std::string_view bytes, T& record, std::string& error);

// Every member back to its value when there is no file: 0, false, empty.
template <RecordObject T>
void SetDefaults(T& record);

}  // namespace RecordCodec
}  // namespace quobble

namespace quobble::RecordCodec {
namespace detail {

inline NrbfType TypeOf(const int32_t&) { return {NrbfBinaryType::Primitive, NrbfPrimitive::Int32, {}}; }
inline NrbfType TypeOf(const bool&) { return {NrbfBinaryType::Primitive, NrbfPrimitive::Boolean, {}}; }
inline NrbfType TypeOf(const PieceList&) {
    return {NrbfBinaryType::SystemClass, NrbfPrimitive::Int32, PieceListClassName()};
}
template <RecordObject T>
NrbfType TypeOf(const T&) {
    return {NrbfBinaryType::Class, NrbfPrimitive::Int32, std::string(T::ClassName)};
}

struct Defaults {
    void operator()(std::string_view, int32_t& number) const { number = 0; }
    void operator()(std::string_view, bool& flag) const { flag = false; }
    void operator()(std::string_view, PieceList& pieces) const { pieces.clear(); }
    template <RecordObject T>
    void operator()(std::string_view, T& object) const { T::VisitMembers(object, *this); }
};

}  // namespace detail

template <RecordObject T>
const NrbfClass& ClassOf() {
    static const NrbfClass classInfo = [] {
        NrbfClass description;
        description.name = T::ClassName;
        const T sample{};
        T::VisitMembers(sample, [&](std::string_view name, const auto& field) {
            description.members.push_back({std::string(name), detail::TypeOf(field)});
        });
        return description;
    }();
    return classInfo;
}

template <RecordObject T>
int GraphBuilder::Add(const T& object) {
    const int index = graph_.AddObject(ClassOf<T>());
    int member = 0;
    T::VisitMembers(object, [&](std::string_view, const auto& field) {
        const NrbfValue value = ValueOf(field);
        graph_.SetValue(index, member++, value);
    });
    return index;
}

template <RecordObject T>
bool GraphReader::Read(int index, T& object) {
    const NrbfObject& stored = graph_.Object(index);
    if (stored.kind != NrbfObject::Kind::Class || stored.classInfo->name != T::ClassName) {
        error_ = "expected " + std::string(T::ClassName) + ", found " +
                 (stored.kind == NrbfObject::Kind::Class ? stored.classInfo->name : std::string("an array or a string"));
        return false;
    }
    bool ok = true;
    T::VisitMembers(object, [&](std::string_view name, auto& field) {
        if (!ok) return;
        if (const NrbfValue* value = graph_.Member(index, name)) ok = ReadValue(name, *value, field);
    });
    return ok;
}

template <RecordObject T>
std::string Encode(const T& record) {
    NrbfGraph graph;
    graph.Reserve(128, 512);  // a board of a hundred pieces without growing
    graph.root = GraphBuilder(graph).Add(record);
    return NrbfWriter::Write(graph, LibraryName);
}

template <RecordObject T>
bool Decode(const NrbfGraph& graph, T& record, std::string& error) {
    return GraphReader(graph, error).Read(graph.root, record);
}

template <RecordObject T>
bool Decode(std::string_view bytes, T& record, std::string& error) {
    NrbfGraph graph;
    return NrbfReader::Read(bytes, graph, error) && Decode(graph, record, error);
}

template <RecordObject T>
void SetDefaults(T& record) {
    T::VisitMembers(record, detail::Defaults{});
}

}  // namespace quobble::RecordCodec

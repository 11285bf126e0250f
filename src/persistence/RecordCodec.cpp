/*
 * Converts piece lists to and from graph objects, and checks the kind of each member value it
 * reads. When writing, ValueOf builds the list object, its array and one object per array slot,
 * following the class descriptions kept here. When reading, the ReadValue overloads find the
 * members of lists and pieces by name, so a stream may order them differently. A failure is
 * described in the caller's error string by Fail and travels up as false.
 */
#include "persistence/RecordCodec.h"

#include <algorithm>
#include <bit>

namespace quobble::RecordCodec {
namespace {

constexpr std::string_view PieceClassName = "PuzzlePieceIndex";
// Ends before the library text, so a list saved under another library name or version is still
// accepted; the comma keeps longer class names from matching.
constexpr std::string_view ListNamePrefix = "System.Collections.Generic.List`1[[PuzzlePieceIndex,";

// ValueOf fills these members by position, 0 for X and 1 for Y, so the order here must match it.
const NrbfClass& PieceClass() {
    static const NrbfClass piece{
        std::string(PieceClassName), false,
        {{"<X>k__BackingField", {NrbfBinaryType::Primitive, NrbfPrimitive::Int32, {}}},
         {"<Y>k__BackingField", {NrbfBinaryType::Primitive, NrbfPrimitive::Int32, {}}}}};
    return piece;
}

const NrbfType& PieceElementType() {
    static const NrbfType element{NrbfBinaryType::Class, NrbfPrimitive::Int32, std::string(PieceClassName)};
    return element;
}

const NrbfClass& PieceListClass() {
    static const NrbfClass list{
        PieceListClassName(), true,
        {{"_items", {NrbfBinaryType::Class, NrbfPrimitive::Int32, std::string(PieceClassName) + "[]"}},
         {"_size", {NrbfBinaryType::Primitive, NrbfPrimitive::Int32, {}}},
         {"_version", {NrbfBinaryType::Primitive, NrbfPrimitive::Int32, {}}}}};
    return list;
}

// The capacity a list reaches when its pieces are appended one by one: 4, then doubling.
int CapacityFor(std::size_t size) {
    // Rounds up to a power of two, at least 4: 3 pieces give 4, 5 give 8, and none gives 0.
    return size == 0 ? 0 : static_cast<int>(std::bit_ceil(std::max<std::size_t>(size, 4)));
}

}  // namespace

const std::string& PieceListClassName() {
    static const std::string name =
        "System.Collections.Generic.List`1[[" + std::string(PieceClassName) + ", " + std::string(LibraryName) + "]]";
    return name;
}

NrbfValue GraphBuilder::ValueOf(const PieceList& pieces) {
    const int list = graph_.AddObject(PieceListClass());
    int array = emptyArray_;
    if (pieces.empty()) {
        // The index is remembered, so later empty lists of this builder reuse the array; -1 means
        // none has been made yet.
        if (array < 0) array = emptyArray_ = graph_.AddArray(PieceElementType(), 0);
    } else {
        const int capacity = CapacityFor(pieces.size());
        array = graph_.AddArray(PieceElementType(), capacity);
        for (int i = 0; i < capacity; ++i) {
            // Slots past the last piece still need an object: 5 pieces have capacity 8, so slots 5
            // to 7 hold (0, 0).
            const PuzzlePieceIndex piece = i < static_cast<int>(pieces.size()) ? pieces[i] : PuzzlePieceIndex{};
            const int element = graph_.AddObject(PieceClass(), true);
            graph_.SetValue(element, 0, NrbfValue::Int32(piece.X()));
            graph_.SetValue(element, 1, NrbfValue::Int32(piece.Y()));
            graph_.SetValue(array, i, NrbfValue::Object(element));
        }
    }
    // A list filled by appending has been changed once per piece.
    const auto size = static_cast<int32_t>(pieces.size());
    graph_.SetValue(list, 0, NrbfValue::Object(array));
    graph_.SetValue(list, 1, NrbfValue::Int32(size));
    graph_.SetValue(list, 2, NrbfValue::Int32(size));
    return NrbfValue::Object(list);
}

bool GraphReader::Fail(std::string_view member, std::string_view problem) {
    error_ = "member " + std::string(member) + " " + std::string(problem);
    return false;
}

bool GraphReader::ReadValue(std::string_view member, const NrbfValue& value, int32_t& number) {
    if (value.kind != NrbfValue::Kind::Int32) return Fail(member, "is not a 32-bit integer");
    number = value.number;
    return true;
}

bool GraphReader::ReadValue(std::string_view member, const NrbfValue& value, bool& flag) {
    if (value.kind != NrbfValue::Kind::Boolean) return Fail(member, "is not a boolean");
    flag = value.number != 0;
    return true;
}

// Clears first, so null gives an empty list; a failure partway leaves the pieces read so far.
bool GraphReader::ReadValue(std::string_view member, const NrbfValue& value, PieceList& pieces) {
    pieces.clear();
    if (value.kind == NrbfValue::Kind::Null) return true;
    if (value.kind != NrbfValue::Kind::Object) return Fail(member, "is not a list");
    const NrbfObject& list = graph_.Object(value.number);
    if (list.kind != NrbfObject::Kind::Class || !list.classInfo->name.starts_with(ListNamePrefix))
        return Fail(member, "is not a list of PuzzlePieceIndex");
    const NrbfValue* items = graph_.Member(value.number, "_items");
    const NrbfValue* size = graph_.Member(value.number, "_size");
    if (!items || !size || size->kind != NrbfValue::Kind::Int32) return Fail(member, "lacks _items or _size");
    if (items->kind != NrbfValue::Kind::Object || graph_.Object(items->number).kind != NrbfObject::Kind::Array)
        return Fail(member, "has no array of pieces");
    const auto elements = graph_.Values(items->number);
    // The array may be longer than the list, as with 5 pieces in 8 slots, but not shorter; this
    // check keeps elements[i] in range.
    if (size->number < 0 || static_cast<std::size_t>(size->number) > elements.size())
        return Fail(member, "has a _size of " + std::to_string(size->number) + " for " +
                                std::to_string(elements.size()) + " elements");
    pieces.reserve(static_cast<std::size_t>(size->number));
    for (int i = 0; i < size->number; ++i) {
        const NrbfValue& element = elements[i];
        if (element.kind != NrbfValue::Kind::Object || !IsPiece(element.number))
            return Fail(member, "holds an element that is not a piece");
        const auto values = graph_.Values(element.number);
        pieces.emplace_back(values[pieceX_].number, values[pieceY_].number);
    }
    return true;
}

// Compares class descriptions by address, so the search by name runs once for a run of pieces
// sharing one. If a stream declares Y before X, pieceX_ becomes 1 and pieceY_ becomes 0.
bool GraphReader::IsPiece(int index) {
    const NrbfObject& piece = graph_.Object(index);
    if (piece.kind != NrbfObject::Kind::Class) return false;
    if (piece.classInfo != pieceClass_) {
        const auto& members = piece.classInfo->members;
        // The declared type must match too, because ReadValue takes each number without checking
        // its kind.
        const auto find = [&members](std::string_view name) {
            for (std::size_t i = 0; i < members.size(); ++i)
                if (members[i].name == name && members[i].type.binaryType == NrbfBinaryType::Primitive &&
                    members[i].type.primitive == NrbfPrimitive::Int32)
                    return static_cast<int>(i);
            return -1;
        };
        pieceX_ = find("<X>k__BackingField");
        pieceY_ = find("<Y>k__BackingField");
        if (piece.classInfo->name != PieceClassName || pieceX_ < 0 || pieceY_ < 0) {
            // Both positions were just overwritten, so the old class must be forgotten; otherwise
            // its next piece would skip the search and use the wrong positions.
            pieceClass_ = nullptr;
            return false;
        }
        pieceClass_ = piece.classInfo;
    }
    return true;
}

}  // namespace quobble::RecordCodec

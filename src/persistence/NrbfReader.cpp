/*
 * Turns a byte stream into an object graph in one forward pass plus a lookup step at the end.
 * After the header, a loop takes library declarations and top-level records until the end marker;
 * class and array records read their own values, descending into objects written inline. A value
 * that refers to another object first holds the stream's id, and its place is queued, because the
 * target may come later; the end marker starts the step that swaps those ids for graph indices. A
 * failing step sets the error and false passes straight up, leaving the graph partly filled.
 */
#include "persistence/NrbfReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace quobble {
namespace {

// Bytes a primitive takes in the stream; 0 for types the format has no fixed size for.
int PrimitiveSize(NrbfPrimitive primitive) {
    switch (primitive) {
        case NrbfPrimitive::Boolean:
        case NrbfPrimitive::Byte:
        case NrbfPrimitive::SByte: return 1;
        case NrbfPrimitive::Int16:
        case NrbfPrimitive::UInt16: return 2;
        case NrbfPrimitive::Int32:
        case NrbfPrimitive::UInt32:
        case NrbfPrimitive::Single: return 4;
        case NrbfPrimitive::Int64:
        case NrbfPrimitive::UInt64:
        case NrbfPrimitive::Double:
        case NrbfPrimitive::TimeSpan:
        case NrbfPrimitive::DateTime: return 8;
        case NrbfPrimitive::Char:
        case NrbfPrimitive::Decimal: return 0;
    }
    return 0;
}

// The enum's numbers leave a gap at 4. A code must pass here before it is cast, because an
// unlisted one would get size 0 and Primitive would skip nothing, reading everything after it out
// of step.
bool IsPrimitive(uint8_t code) { return code >= 1 && code <= 16 && code != 4; }

class StreamParser {
    // A class described by the stream, and whether all its members are 32-bit integers.
    struct Known {
        const NrbfClass* classInfo;
        bool allInt32;
    };

public:
    StreamParser(std::string_view in, NrbfGraph& graph, std::string& error) : in_(in), graph_(graph), error_(error) {}

    bool Parse() {
        graph_.Clear();
        // Every object takes at least 5 bytes and every value 1: enough room for a real record.
        graph_.Reserve(in_.size() / 8, in_.size() / 4);
        ids_.reserve(16);
        uint8_t kind = 0;
        int32_t rootId = 0;
        int32_t headerId = 0;
        int32_t major = 0;
        int32_t minor = 0;
        if (!Byte(kind)) return false;
        if (kind != static_cast<uint8_t>(NrbfRecord::SerializedStreamHeader))
            return Fail("the stream does not start with a serialization header");
        if (!Int32(rootId) || !Int32(headerId) || !Int32(major) || !Int32(minor)) return false;
        if (major != 1 || minor != 0) return Fail(fmt::format("unsupported format version {}.{}", major, minor));
        for (;;) {
            if (!Byte(kind)) return false;
            switch (static_cast<NrbfRecord>(kind)) {
                case NrbfRecord::MessageEnd: return Resolve(rootId);
                case NrbfRecord::BinaryLibrary: {
                    // Only the id is kept. Class records and member types name their library by
                    // it, and Library() accepts just the ids declared earlier in the stream.
                    int32_t id = 0;
                    std::string name;
                    if (!Int32(id) || !String(name)) return false;
                    if (!libraries_.insert(id).second) return Fail(fmt::format("library id {} is declared twice", id));
                    break;
                }
                case NrbfRecord::ClassWithId:
                case NrbfRecord::SystemClassWithMembersAndTypes:
                case NrbfRecord::ClassWithMembersAndTypes:
                case NrbfRecord::BinaryArray:
                case NrbfRecord::BinaryObjectString: {
                    int index = 0;
                    // Depth 0 marks the object as written on its own, which is what lets Register
                    // make it a target for references. The index is dropped: the root is found by
                    // id in Resolve.
                    if (!Object(static_cast<NrbfRecord>(kind), 0, index)) return false;
                    break;
                }
                default: return Fail(fmt::format("unsupported record type {}", kind));
            }
        }
    }

private:
    // The position is the one after the bytes already consumed: a bad record kind at offset 17,
    // right after the header, is reported at byte 18.
    bool Fail(std::string message) {
        error_ = fmt::format("{} (at byte {})", message, position_);
        return false;
    }
    std::size_t Remaining() const { return in_.size() - position_; }

    bool Need(std::size_t count) { return count <= Remaining() || EndsEarly(); }
    [[gnu::noinline]] bool EndsEarly() { return Fail("the stream ends too early"); }
    bool Byte(uint8_t& value) {
        if (!Need(1)) return false;
        value = static_cast<uint8_t>(in_[position_++]);
        return true;
    }
    bool Int32(int32_t& value) {
        if (!Need(4)) return false;
        const auto* at = reinterpret_cast<const uint8_t*>(in_.data() + position_);
        // Low byte first whatever the host's byte order: 2C 01 00 00 gives 300. Widening the top
        // byte to unsigned keeps the whole expression unsigned until the final cast, so FF FF FF
        // FF gives -1.
        value = static_cast<int32_t>(at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24);
        position_ += 4;
        return true;
    }
    bool Skip(std::size_t count) {
        if (!Need(count)) return false;
        position_ += count;
        return true;
    }
    // A length-prefixed string: at most five 7-bit groups, a length below 2^31 that the input holds.
    bool StringLength(std::size_t& length) {
        uint32_t value = 0;
        for (int group = 0; group < 5; ++group) {
            uint8_t byte = 0;
            if (!Byte(byte)) return false;
            // Low group first: the bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300.
            value |= static_cast<uint32_t>(byte & 0x7F) << (7 * group);
            if (!(byte & 0x80)) {
                // Four groups fill bits 0 to 27, so the fifth may only add bits 28 to 30. A larger
                // byte, or a fifth one that still announces another, ends in the error below.
                if (group == 4 && byte > 0x07) break;
                length = value;
                // Checking the length here lets String take that many bytes without a check of its
                // own.
                return Need(length);
            }
        }
        return Fail("a string length is malformed");
    }
    bool String(std::string& text) {
        std::size_t length = 0;
        if (!StringLength(length)) return false;
        text.assign(in_.substr(position_, length));
        position_ += length;
        return true;
    }
    bool SkipString() {
        std::size_t length = 0;
        return StringLength(length) && Skip(length);
    }
    bool PrimitiveCode(NrbfPrimitive& primitive) {
        uint8_t code = 0;
        if (!Byte(code)) return false;
        if (!IsPrimitive(code)) return Fail(fmt::format("unknown primitive type {}", code));
        primitive = static_cast<NrbfPrimitive>(code);
        return true;
    }
    bool Library() {
        int32_t id = 0;
        if (!Int32(id)) return false;
        if (!libraries_.contains(id)) return Fail(fmt::format("library id {} was not declared", id));
        return true;
    }

    // Reads what follows a type code, so binaryType must be set first. It is apart from BinaryType
    // because a class record lists the codes of all its members before the details of the first
    // one.
    bool TypeInfo(NrbfType& type) {
        switch (type.binaryType) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray: return PrimitiveCode(type.primitive);
            case NrbfBinaryType::SystemClass: return String(type.className);
            case NrbfBinaryType::Class: return String(type.className) && Library();
            default: return true;
        }
    }
    bool BinaryType(NrbfType& type) {
        uint8_t code = 0;
        if (!Byte(code)) return false;
        if (code > static_cast<uint8_t>(NrbfBinaryType::PrimitiveArray))
            return Fail(fmt::format("unknown member type {}", code));
        type.binaryType = static_cast<NrbfBinaryType>(code);
        return true;
    }

    // Only Int32 and Boolean values are kept. The rest become Other with number 0, but their bytes
    // are still consumed so that the next value starts in the right place.
    bool Primitive(NrbfPrimitive primitive, NrbfValue& value) {
        switch (primitive) {
            case NrbfPrimitive::Int32: {
                int32_t number = 0;
                if (!Int32(number)) return false;
                value = NrbfValue::Int32(number);
                return true;
            }
            case NrbfPrimitive::Boolean: {
                uint8_t byte = 0;
                if (!Byte(byte)) return false;
                value = NrbfValue::Boolean(byte != 0);
                return true;
            }
            case NrbfPrimitive::Char: {
                // One character in UTF-8: its first byte tells how many follow.
                uint8_t lead = 0;
                if (!Byte(lead)) return false;
                const int more = lead < 0x80 ? 0 : lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
                if (more < 0) return Fail("a character is malformed");
                value = {NrbfValue::Kind::Other, 0};
                return Skip(static_cast<std::size_t>(more));
            }
            case NrbfPrimitive::Decimal: value = {NrbfValue::Kind::Other, 0}; return SkipString();
            default: value = {NrbfValue::Kind::Other, 0}; return Skip(static_cast<std::size_t>(PrimitiveSize(primitive)));
        }
    }

    // A member value or array element of a non-primitive type: a reference, a null, a boxed
    // primitive, or an object written inline. `at` is the value's place in the graph, kept for
    // references, which are resolved once every object is known.
    bool Value(const NrbfType& type, int depth, uint32_t at) {
        NrbfValue& value = graph_.MutableValues()[at];
        if (type.binaryType == NrbfBinaryType::Primitive) return Primitive(type.primitive, value);
        uint8_t kind = 0;
        if (!Byte(kind)) return false;
        switch (static_cast<NrbfRecord>(kind)) {
            case NrbfRecord::MemberReference: {
                int32_t id = 0;
                if (!Int32(id)) return false;
                // For now number holds the stream's id, not a graph index; Resolve replaces it.
                value = NrbfValue::Object(id);
                pending_.push_back(at);
                return true;
            }
            case NrbfRecord::ObjectNull: value = NrbfValue{}; return true;
            case NrbfRecord::MemberPrimitiveTyped: {
                NrbfPrimitive primitive{};
                return PrimitiveCode(primitive) && Primitive(primitive, value);
            }
            case NrbfRecord::ClassWithId:
            case NrbfRecord::SystemClassWithMembersAndTypes:
            case NrbfRecord::ClassWithMembersAndTypes:
            case NrbfRecord::BinaryArray:
            case NrbfRecord::BinaryObjectString: {
                int index = 0;
                if (!Object(static_cast<NrbfRecord>(kind), depth + 1, index)) return false;
                // Reading the object added to the graph's values, which may have moved their
                // storage, so `value` may dangle by now and the slot is looked up again.
                graph_.MutableValues()[at] = NrbfValue::Object(index);
                return true;
            }
            default: return Fail(fmt::format("unexpected record type {} in a value", kind));
        }
    }

    // Only objects written on their own can be referenced: one written inline is a value-type
    // copy that the formatter never shares.
    bool Register(int32_t id, int index, int depth) {
        if (id == 0) return Fail("an object has id 0");
        // Duplicates pass here and are found in Resolve, where sorting puts equal ids side by
        // side.
        if (depth == 0) ids_.emplace_back(id, index);
        return true;
    }

    // Reads the rest of a record whose kind byte is already consumed and hands back the new
    // object's index. Depth is 0 for a record of its own and one more per level of inline nesting;
    // 16 is still accepted, 17 is not.
    bool Object(NrbfRecord kind, int depth, int& index) {
        if (depth > NrbfReader::MaxDepth) return Fail("objects are nested too deeply");
        if (graph_.ObjectCount() >= NrbfReader::MaxObjects) return Fail("the stream holds too many objects");
        int32_t id = 0;
        if (!Int32(id)) return false;
        switch (kind) {
            case NrbfRecord::BinaryObjectString:
                index = graph_.AddString();
                return SkipString() && Register(id, index, depth);
            case NrbfRecord::BinaryArray: return Array(id, depth, index);
            case NrbfRecord::ClassWithId: {
                int32_t metadataId = 0;
                if (!Int32(metadataId)) return false;
                // Runs of objects of one class (the pieces of an array) name the same metadata.
                if (metadataId != lastMetadataId_ || !lastClass_) {
                    const auto known = metadata_.find(metadataId);
                    if (known == metadata_.end())
                        return Fail(fmt::format("object {} refers to class metadata {}, which was not described before",
                                                id, metadataId));
                    Remember(metadataId, known->second);
                }
                // Members gets the class itself, not the lastClass_ pointer, so a nested object of
                // another class may change lastClass_ while this one is still being read.
                return Members(*lastClass_, id, depth, index);
            }
            default: break;
        }
        NrbfClass classInfo;
        classInfo.isSystem = kind == NrbfRecord::SystemClassWithMembersAndTypes;
        int32_t count = 0;
        if (!String(classInfo.name) || !Int32(count)) return false;
        // Every member takes at least a name length and a type byte.
        if (count < 0 || count > NrbfReader::MaxMembers || static_cast<std::size_t>(count) > Remaining() / 2)
            return Fail(fmt::format("class {} claims {} members", classInfo.name, count));
        classInfo.members.resize(static_cast<std::size_t>(count));
        // Three passes, because the record holds all names, then all type codes, then the details
        // those codes call for.
        for (NrbfMember& member : classInfo.members)
            if (!String(member.name)) return false;
        for (NrbfMember& member : classInfo.members)
            if (!BinaryType(member.type)) return false;
        for (NrbfMember& member : classInfo.members)
            if (!TypeInfo(member.type)) return false;
        if (!classInfo.isSystem && !Library()) return false;
        const NrbfClass& owned = graph_.Own(std::move(classInfo));
        Known known{&owned, true};
        for (const NrbfMember& member : owned.members)
            known.allInt32 = known.allInt32 && member.type.binaryType == NrbfBinaryType::Primitive &&
                             member.type.primitive == NrbfPrimitive::Int32;
        // Entered before the members are read, so an object nested in this one can already name
        // the class. Inline ids are checked here as well, though they never enter ids_.
        if (!metadata_.emplace(id, known).second) return Fail(fmt::format("object id {} is used twice", id));
        Remember(id, known);
        return Members(owned, id, depth, index);
    }

    // The three fields change together: InlineRun compares the id and then relies on the class and
    // flag belonging to it.
    void Remember(int32_t metadataId, Known known) {
        lastMetadataId_ = metadataId;
        lastClass_ = known.classInfo;
        lastAllInt32_ = known.allInt32;
    }

    bool Members(const NrbfClass& classInfo, int32_t id, int depth, int& index) {
        index = graph_.AddObject(classInfo);
        if (!Register(id, index, depth)) return false;
        const uint32_t first = graph_.Object(index).firstValue;
        for (std::size_t i = 0; i < classInfo.members.size(); ++i)
            if (!Value(classInfo.members[i].type, depth, first + static_cast<uint32_t>(i))) return false;
        return true;
    }

    bool Array(int32_t id, int depth, int& index) {
        uint8_t shape = 0;
        int32_t rank = 0;
        int32_t length = 0;
        NrbfType type;
        if (!Byte(shape) || !Int32(rank)) return false;
        // Shape 0 with rank 1 means that exactly one length follows and no lower bounds, which is
        // what the next reads expect.
        if (shape != 0 || rank != 1) return Fail("only single-dimension arrays are supported");
        if (!Int32(length) || !BinaryType(type) || !TypeInfo(type)) return false;
        // The least an element can take: with 40 bytes left, at most 10 Int32 elements fit. A
        // record takes at least its kind byte, and max() turns the size 0 of Char and Decimal into
        // 1, so the division below is valid.
        const std::size_t elementBytes =
            type.binaryType == NrbfBinaryType::Primitive ? std::max(1, PrimitiveSize(type.primitive)) : 1;
        if (length < 0 || static_cast<std::size_t>(length) > Remaining() / elementBytes)
            return Fail(fmt::format("an array claims {} elements", length));
        index = graph_.AddArray(graph_.Own(std::move(type)), length);
        if (!Register(id, index, depth)) return false;
        const NrbfType& elementType = *graph_.Object(index).elementType;
        const bool records = elementType.binaryType != NrbfBinaryType::Primitive;
        const uint32_t first = graph_.Object(index).firstValue;
        for (int i = 0; i < length; ++i) {
            const uint32_t at = first + static_cast<uint32_t>(i);
            // A false from InlineRun has left the position alone, so Value starts at the same
            // byte. An element that describes its class in full takes that route; those after it
            // can go the fast way.
            if (!(records && InlineRun(at, depth)) && !Value(elementType, depth, at)) return false;
        }
        return true;
    }

    // The elements of an array of value types are ClassWithId records of the class just read,
    // holding 32-bit integers: the bulk of a board record. Reads one such element directly and
    // answers true, or answers false (having read nothing) for anything else.
    bool InlineRun(uint32_t at, int depth) {
        // The 9 bytes are the kind byte and two ids, and each member adds 4: three members need
        // 21. Testing space and limits up front means no read below can fail, hence the ignored
        // results. An exceeded limit also answers false, so that Value runs into it and reports
        // it.
        if (!lastClass_ || !lastAllInt32_ || Remaining() < 9 + 4 * lastClass_->members.size() ||
            static_cast<uint8_t>(in_[position_]) != static_cast<uint8_t>(NrbfRecord::ClassWithId) ||
            graph_.ObjectCount() >= NrbfReader::MaxObjects || depth + 1 > NrbfReader::MaxDepth)
            return false;
        const std::size_t start = position_;
        ++position_;
        int32_t id = 0;
        int32_t metadataId = 0;
        Int32(id);
        Int32(metadataId);
        // Another class or a zero id goes back to the start of the record; the general path then
        // looks up the class or reports the id.
        if (metadataId != lastMetadataId_ || id == 0) {
            position_ = start;
            return false;
        }
        const int index = graph_.AddObject(*lastClass_);
        const uint32_t first = graph_.Object(index).firstValue;
        for (std::size_t i = 0; i < lastClass_->members.size(); ++i) {
            int32_t number = 0;
            Int32(number);
            graph_.MutableValues()[first + i] = NrbfValue::Int32(number);
        }
        graph_.MutableValues()[at] = NrbfValue::Object(index);
        return true;
    }

    // Turns the ids in references into object indices, once every object is known.
    bool Resolve(int32_t rootId) {
        // Sorting brings duplicates together for the check below and makes the binary search
        // possible. It waits until now because ids_ is complete only at the end marker.
        std::sort(ids_.begin(), ids_.end());
        for (std::size_t i = 1; i < ids_.size(); ++i)
            if (ids_[i].first == ids_[i - 1].first) return Fail(fmt::format("object id {} is used twice", ids_[i].first));
        const auto find = [this](int32_t id) {
            const auto it = std::lower_bound(ids_.begin(), ids_.end(), std::pair<int32_t, int>(id, INT32_MIN));
            return it != ids_.end() && it->first == id ? it->second : -1;
        };
        for (const uint32_t at : pending_) {
            // With ids 1 and 3 at indices 0 and 1, a reference to 3 changes from number 3 to
            // number 1. On failure number is still the id, which the message shows.
            NrbfValue& value = graph_.MutableValues()[at];
            const int index = find(value.number);
            if (index < 0) return Fail(fmt::format("a reference names object {}, which the stream does not hold", value.number));
            value.number = index;
        }
        // A missing id gives -1, which is ruled out before the object at that index is looked at.
        graph_.root = find(rootId);
        if (graph_.root < 0 || graph_.Object(graph_.root).kind != NrbfObject::Kind::Class)
            return Fail(fmt::format("the root object {} is not a class object of the stream", rootId));
        return true;
    }

    std::string_view in_;
    std::size_t position_ = 0;
    NrbfGraph& graph_;
    std::string& error_;
    std::vector<std::pair<int32_t, int>> ids_;  // of the objects written on their own
    std::vector<uint32_t> pending_;             // values that are references by id
    std::unordered_map<int32_t, Known> metadata_;
    // The class of the last class record, which the next ClassWithId records mostly repeat.
    int32_t lastMetadataId_ = 0;
    // Null until the first class record, which keeps a metadata id of 0 from matching the initial
    // lastMetadataId_.
    const NrbfClass* lastClass_ = nullptr;
    bool lastAllInt32_ = false;
    std::unordered_set<int32_t> libraries_;
};

}  // namespace

bool NrbfReader::Read(std::string_view bytes, NrbfGraph& graph, std::string& error) {
    return StreamParser(bytes, graph, error).Parse();
}

}  // namespace quobble

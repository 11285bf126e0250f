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

bool IsPrimitive(uint8_t code) { return code >= 1 && code <= 16 && code != 4; }

class StreamParser {
public:
    StreamParser(std::string_view in, NrbfGraph& graph, std::string& error) : in_(in), graph_(graph), error_(error) {}

    bool Parse() {
        graph_.Clear();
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
                    int32_t id = 0;
                    if (!Object(static_cast<NrbfRecord>(kind), 0, id)) return false;
                    break;
                }
                default: return Fail(fmt::format("unsupported record type {}", kind));
            }
        }
    }

private:
    bool Fail(std::string message) {
        error_ = fmt::format("{} (at byte {})", message, position_);
        return false;
    }
    std::size_t Remaining() const { return in_.size() - position_; }

    bool Need(std::size_t count) {
        if (count <= Remaining()) return true;
        return Fail("the stream ends too early");
    }
    bool Byte(uint8_t& value) {
        if (!Need(1)) return false;
        value = static_cast<uint8_t>(in_[position_++]);
        return true;
    }
    bool Int32(int32_t& value) {
        if (!Need(4)) return false;
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(static_cast<uint8_t>(in_[position_ + i])) << (8 * i);
        position_ += 4;
        value = static_cast<int32_t>(bits);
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
            value |= static_cast<uint32_t>(byte & 0x7F) << (7 * group);
            if (!(byte & 0x80)) {
                if (group == 4 && byte > 0x07) break;
                length = value;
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

    bool Primitive(NrbfPrimitive primitive, NrbfValue& value) {
        if (primitive == NrbfPrimitive::Char) {
            // One character in UTF-8: its first byte tells how many follow.
            uint8_t lead = 0;
            if (!Byte(lead)) return false;
            const int more = lead < 0x80 ? 0 : lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
            if (more < 0) return Fail("a character is malformed");
            value = {NrbfValue::Kind::Other, 0};
            return Skip(static_cast<std::size_t>(more));
        }
        if (primitive == NrbfPrimitive::Decimal) {
            value = {NrbfValue::Kind::Other, 0};
            return SkipString();
        }
        if (primitive == NrbfPrimitive::Boolean) {
            uint8_t byte = 0;
            if (!Byte(byte)) return false;
            value = NrbfValue::Boolean(byte != 0);
            return true;
        }
        if (primitive == NrbfPrimitive::Int32) {
            int32_t number = 0;
            if (!Int32(number)) return false;
            value = NrbfValue::Int32(number);
            return true;
        }
        value = {NrbfValue::Kind::Other, 0};
        return Skip(static_cast<std::size_t>(PrimitiveSize(primitive)));
    }

    // A member value or array element of a non-primitive type: a reference, a null, a boxed
    // primitive, or an object written inline.
    bool Value(const NrbfType& type, int depth, NrbfValue& value) {
        if (type.binaryType == NrbfBinaryType::Primitive) return Primitive(type.primitive, value);
        uint8_t kind = 0;
        if (!Byte(kind)) return false;
        switch (static_cast<NrbfRecord>(kind)) {
            case NrbfRecord::MemberReference: {
                int32_t id = 0;
                if (!Int32(id)) return false;
                value = NrbfValue::Object(id);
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
                int32_t id = 0;
                if (!Object(static_cast<NrbfRecord>(kind), depth + 1, id)) return false;
                value = NrbfValue::Object(id);
                return true;
            }
            default: return Fail(fmt::format("unexpected record type {} in a value", kind));
        }
    }

    bool Register(int32_t id, int index) {
        if (id == 0) return Fail("an object has id 0");
        ids_.emplace_back(id, index);
        return true;
    }

    bool Object(NrbfRecord kind, int depth, int32_t& id) {
        if (depth > NrbfReader::MaxDepth) return Fail("objects are nested too deeply");
        if (graph_.ObjectCount() >= NrbfReader::MaxObjects) return Fail("the stream holds too many objects");
        if (!Int32(id)) return false;
        switch (kind) {
            case NrbfRecord::BinaryObjectString: return SkipString() && Register(id, graph_.AddString());
            case NrbfRecord::BinaryArray: return Array(id, depth);
            case NrbfRecord::ClassWithId: {
                int32_t metadataId = 0;
                if (!Int32(metadataId)) return false;
                const auto known = metadata_.find(metadataId);
                if (known == metadata_.end())
                    return Fail(fmt::format("object {} refers to class metadata {}, which was not described before", id,
                                            metadataId));
                return Members(*known->second, id, depth);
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
        for (NrbfMember& member : classInfo.members)
            if (!String(member.name)) return false;
        for (NrbfMember& member : classInfo.members)
            if (!BinaryType(member.type)) return false;
        for (NrbfMember& member : classInfo.members)
            if (!TypeInfo(member.type)) return false;
        if (!classInfo.isSystem && !Library()) return false;
        const NrbfClass& owned = graph_.Own(std::move(classInfo));
        if (!metadata_.emplace(id, &owned).second) return Fail(fmt::format("object id {} is used twice", id));
        return Members(owned, id, depth);
    }

    bool Members(const NrbfClass& classInfo, int32_t id, int depth) {
        const int index = graph_.AddObject(classInfo);
        if (!Register(id, index)) return false;
        for (std::size_t i = 0; i < classInfo.members.size(); ++i) {
            NrbfValue value;
            if (!Value(classInfo.members[i].type, depth, value)) return false;
            graph_.SetValue(index, static_cast<int>(i), value);
        }
        return true;
    }

    bool Array(int32_t id, int depth) {
        uint8_t shape = 0;
        int32_t rank = 0;
        int32_t length = 0;
        NrbfType type;
        if (!Byte(shape) || !Int32(rank)) return false;
        if (shape != 0 || rank != 1) return Fail("only single-dimension arrays are supported");
        if (!Int32(length) || !BinaryType(type) || !TypeInfo(type)) return false;
        const std::size_t elementBytes =
            type.binaryType == NrbfBinaryType::Primitive ? std::max(1, PrimitiveSize(type.primitive)) : 1;
        if (length < 0 || static_cast<std::size_t>(length) > Remaining() / elementBytes)
            return Fail(fmt::format("an array claims {} elements", length));
        const int index = graph_.AddArray(graph_.Own(std::move(type)), length);
        if (!Register(id, index)) return false;
        const NrbfType& elementType = *graph_.Object(index).elementType;
        for (int i = 0; i < length; ++i) {
            NrbfValue value;
            if (!Value(elementType, depth, value)) return false;
            graph_.SetValue(index, i, value);
        }
        return true;
    }

    // Turns the ids in references into object indices, once every object is known.
    bool Resolve(int32_t rootId) {
        std::sort(ids_.begin(), ids_.end());
        for (std::size_t i = 1; i < ids_.size(); ++i)
            if (ids_[i].first == ids_[i - 1].first) return Fail(fmt::format("object id {} is used twice", ids_[i].first));
        const auto find = [this](int32_t id) {
            const auto it = std::lower_bound(ids_.begin(), ids_.end(), std::pair<int32_t, int>(id, INT32_MIN));
            return it != ids_.end() && it->first == id ? it->second : -1;
        };
        for (NrbfValue& value : graph_.MutableValues()) {
            if (value.kind != NrbfValue::Kind::Object) continue;
            const int index = find(value.number);
            if (index < 0) return Fail(fmt::format("a reference names object {}, which the stream does not hold", value.number));
            value.number = index;
        }
        graph_.root = find(rootId);
        if (graph_.root < 0 || graph_.Object(graph_.root).kind != NrbfObject::Kind::Class)
            return Fail(fmt::format("the root object {} is not a class object of the stream", rootId));
        return true;
    }

    std::string_view in_;
    std::size_t position_ = 0;
    NrbfGraph& graph_;
    std::string& error_;
    std::vector<std::pair<int32_t, int>> ids_;
    std::unordered_map<int32_t, const NrbfClass*> metadata_;
    std::unordered_set<int32_t> libraries_;
};

}  // namespace

bool NrbfReader::Read(std::string_view bytes, NrbfGraph& graph, std::string& error) {
    return StreamParser(bytes, graph, error).Parse();
}

}  // namespace quobble

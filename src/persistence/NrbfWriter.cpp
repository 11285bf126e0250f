#include "persistence/NrbfWriter.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace quobble {
namespace {

constexpr int32_t RootId = 1;
constexpr int32_t LibraryId = 2;

class StreamWriter {
public:
    explicit StreamWriter(const NrbfGraph& graph) : graph_(graph), ids_(graph.ObjectCount(), 0) {
        out_.reserve(1024 + 24 * static_cast<std::size_t>(graph.ObjectCount()));
    }

    std::string Write(std::string_view libraryName) {
        Byte(NrbfRecord::SerializedStreamHeader);
        Int32(RootId);
        Int32(-1);
        Int32(1);
        Int32(0);
        Byte(NrbfRecord::BinaryLibrary);
        Int32(LibraryId);
        String(libraryName);
        ids_[graph_.root] = RootId;
        queue_.push_back(graph_.root);
        for (std::size_t next = 0; next < queue_.size(); ++next) WriteObject(queue_[next]);
        Byte(NrbfRecord::MessageEnd);
        return std::move(out_);
    }

private:
    void Byte(uint8_t value) { out_.push_back(static_cast<char>(value)); }
    void Byte(NrbfRecord record) { Byte(static_cast<uint8_t>(record)); }
    void Int32(int32_t value) {
        const auto bits = static_cast<uint32_t>(value);
        const char bytes[4] = {static_cast<char>(bits), static_cast<char>(bits >> 8), static_cast<char>(bits >> 16),
                               static_cast<char>(bits >> 24)};
        out_.append(bytes, 4);
    }
    // A length-prefixed string: the byte count in 7-bit groups, low group first.
    void String(std::string_view text) {
        auto length = static_cast<uint32_t>(text.size());
        do {
            const auto group = static_cast<uint8_t>(length & 0x7F);
            length >>= 7;
            Byte(static_cast<uint8_t>(length ? group | 0x80 : group));
        } while (length);
        out_.append(text);
    }

    void TypeInfo(const NrbfType& type) {
        switch (type.binaryType) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray: Byte(static_cast<uint8_t>(type.primitive)); break;
            case NrbfBinaryType::SystemClass: String(type.className); break;
            case NrbfBinaryType::Class:
                String(type.className);
                Int32(LibraryId);
                break;
            default: break;
        }
    }

    void WriteObject(int index) {
        const NrbfObject& object = graph_.Object(index);
        const auto values = graph_.Values(index);
        if (object.kind == NrbfObject::Kind::Array) {
            Byte(NrbfRecord::BinaryArray);
            Int32(ids_[index]);
            Byte(0);  // single-dimension, zero-based
            Int32(1);
            Int32(static_cast<int32_t>(values.size()));
            Byte(static_cast<uint8_t>(object.elementType->binaryType));
            TypeInfo(*object.elementType);
            for (const NrbfValue& value : values) Value(*object.elementType, value);
            return;
        }
        const NrbfClass& classInfo = *object.classInfo;
        int32_t metadataId = 0;
        for (const auto& [known, id] : metadata_)
            if (known == &classInfo) metadataId = id;
        if (metadataId != 0) {
            Byte(NrbfRecord::ClassWithId);
            Int32(ids_[index]);
            Int32(metadataId);
        } else {
            metadata_.emplace_back(&classInfo, ids_[index]);
            Byte(classInfo.isSystem ? NrbfRecord::SystemClassWithMembersAndTypes : NrbfRecord::ClassWithMembersAndTypes);
            Int32(ids_[index]);
            String(classInfo.name);
            Int32(static_cast<int32_t>(classInfo.members.size()));
            for (const NrbfMember& member : classInfo.members) String(member.name);
            for (const NrbfMember& member : classInfo.members) Byte(static_cast<uint8_t>(member.type.binaryType));
            for (const NrbfMember& member : classInfo.members) TypeInfo(member.type);
            if (!classInfo.isSystem) Int32(LibraryId);
        }
        for (std::size_t i = 0; i < values.size(); ++i) Value(classInfo.members[i].type, values[i]);
    }

    void Value(const NrbfType& type, const NrbfValue& value) {
        if (type.binaryType == NrbfBinaryType::Primitive) {
            if (type.primitive == NrbfPrimitive::Boolean)
                Byte(static_cast<uint8_t>(value.number != 0));
            else
                Int32(value.number);
            return;
        }
        if (value.kind != NrbfValue::Kind::Object) {
            Byte(NrbfRecord::ObjectNull);
            return;
        }
        const int target = value.number;
        if (graph_.Object(target).isValueType) {
            ids_[target] = -nextId_++;
            WriteObject(target);
            return;
        }
        if (ids_[target] == 0) {
            ids_[target] = nextId_++;
            queue_.push_back(target);
        }
        Byte(NrbfRecord::MemberReference);
        Int32(ids_[target]);
    }

    const NrbfGraph& graph_;
    std::string out_;
    std::vector<int32_t> ids_;
    std::vector<int> queue_;
    std::vector<std::pair<const NrbfClass*, int32_t>> metadata_;
    int32_t nextId_ = 3;
};

}  // namespace

std::string NrbfWriter::Write(const NrbfGraph& graph, std::string_view libraryName) {
    return StreamWriter(graph).Write(libraryName);
}

}  // namespace quobble

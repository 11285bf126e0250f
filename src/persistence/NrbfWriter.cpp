/*
 * Writes the graph from its root outwards into one growing buffer. After the header and the
 * library record, a queue drives the work: a referenced object gets an id and joins the queue when
 * it is first met, and is written as a record of its own when its turn comes, while value-type
 * objects are written in place. The first object of each class carries the class's description,
 * and later ones name that object's id. Objects that cannot be reached from the root are left out.
 */
#include "persistence/NrbfWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace quobble {
namespace {

// The header and the root's own record must both carry this id. Generated ids start at 3, clear of
// these two.
constexpr int32_t RootId = 1;
constexpr int32_t LibraryId = 2;

class StreamWriter {
public:
    explicit StreamWriter(const NrbfGraph& graph)
        : graph_(graph),
          // An estimate that holds the records in one go; Room() grows it when it does not.
          capacity_(1024 + 24 * static_cast<std::size_t>(graph.ObjectCount())),
          buffer_(new char[capacity_]),
          ids_(graph.ObjectCount(), 0) {
        queue_.reserve(static_cast<std::size_t>(graph.ObjectCount()));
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
        // Set before anything is written, so a reference back to the root finds its id and does
        // not queue it again.
        ids_[graph_.root] = RootId;
        queue_.push_back(graph_.root);
        // WriteObject appends to the queue while this runs, so the loop goes by index and tests
        // the size anew each time.
        for (std::size_t next = 0; next < queue_.size(); ++next) WriteObject(queue_[next]);
        Byte(NrbfRecord::MessageEnd);
        return std::string(buffer_.get(), size_);
    }

private:
    // The pointer holds only until the next call, which may replace the buffer.
    char* Room(std::size_t count) {
        if (size_ + count > capacity_) Grow(count);
        char* at = buffer_.get() + size_;
        size_ += count;
        return at;
    }
    void Grow(std::size_t count) {
        // Doubling is not enough for a piece longer than that: with capacity 1072, 1000 bytes used
        // and 5000 wanted, it becomes 6000 and not 2144.
        capacity_ = std::max(2 * capacity_, size_ + count);
        std::unique_ptr<char[]> larger(new char[capacity_]);
        std::memcpy(larger.get(), buffer_.get(), size_);
        buffer_ = std::move(larger);
    }
    void Byte(uint8_t value) { *Room(1) = static_cast<char>(value); }
    void Byte(NrbfRecord record) { Byte(static_cast<uint8_t>(record)); }
    void Int32(int32_t value) { Put(Room(4), value); }
    // A length-prefixed string: the byte count in 7-bit groups, low group first.
    void String(std::string_view text) {
        auto length = static_cast<uint32_t>(text.size());
        do {
            const auto group = static_cast<uint8_t>(length & 0x7F);
            length >>= 7;
            // The high bit says that more follows: 300 becomes AC 02, and an empty string still
            // writes one zero byte.
            Byte(static_cast<uint8_t>(length ? group | 0x80 : group));
        } while (length);
        std::memcpy(Room(text.size()), text.data(), text.size());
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

    // The object's id must already be in ids_: positive for a record of its own, negative for one
    // written inline.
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
        const int32_t metadataId = MetadataId(classInfo);
        if (metadataId != 0) {
            Byte(NrbfRecord::ClassWithId);
            Int32(ids_[index]);
            Int32(metadataId);
        } else {
            // Listed before the members are written, so that a nested object of the same class
            // refers back to this one instead of describing the class again.
            metadata_.push_back({&classInfo, ids_[index], AllInt32(classInfo)});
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

    // The id of the first object of the class written so far, or 0. Runs of one class (the
    // pieces of an array) ask for the same class again and again.
    int32_t MetadataId(const NrbfClass& classInfo) {
        // Classes are told apart by address, not by name. Whenever the answer is not 0, last_
        // points at the matching entry, which WriteInlineRun relies on.
        if (last_ < metadata_.size() && metadata_[last_].classInfo == &classInfo) return metadata_[last_].id;
        for (std::size_t i = 0; i < metadata_.size(); ++i)
            if (metadata_[i].classInfo == &classInfo) {
                last_ = i;
                return metadata_[i].id;
            }
        return 0;
    }

    static bool AllInt32(const NrbfClass& classInfo) {
        for (const NrbfMember& member : classInfo.members)
            if (member.type.binaryType != NrbfBinaryType::Primitive || member.type.primitive != NrbfPrimitive::Int32)
                return false;
        return true;
    }

    // A value-type object of 32-bit integers whose class is already described: one ClassWithId
    // record, written in one go. Answers false for any other object.
    bool WriteInlineRun(int index, int32_t id) {
        const NrbfObject& object = graph_.Object(index);
        const int32_t metadataId = MetadataId(*object.classInfo);
        // Nothing has been written yet, so the caller can fall back to WriteObject, which also
        // describes a class on its first use.
        if (metadataId == 0 || !metadata_[last_].allInt32) return false;
        const auto values = graph_.Values(index);
        // One kind byte, two ids and 4 bytes per value: three values take 21. The steps below must
        // fill exactly this much.
        char* at = Room(9 + 4 * values.size());
        *at++ = static_cast<char>(NrbfRecord::ClassWithId);
        at = Put(at, id);
        at = Put(at, metadataId);
        for (const NrbfValue& value : values) at = Put(at, value.number);
        return true;
    }

    static char* Put(char* at, int32_t value) {
        const auto bits = static_cast<uint32_t>(value);
        at[0] = static_cast<char>(bits);
        at[1] = static_cast<char>(bits >> 8);
        at[2] = static_cast<char>(bits >> 16);
        at[3] = static_cast<char>(bits >> 24);
        return at + 4;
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
            // Positive and negative ids share one counter: after -3 the next reference target gets
            // 4. A value-type object used twice is written twice, each time with a new id.
            ids_[target] = -nextId_++;
            if (!WriteInlineRun(target, ids_[target])) WriteObject(target);
            return;
        }
        // Zero means not met before. The reference may precede the object's record, since the
        // reader resolves ids at the end.
        if (ids_[target] == 0) {
            ids_[target] = nextId_++;
            queue_.push_back(target);
        }
        Byte(NrbfRecord::MemberReference);
        Int32(ids_[target]);
    }

    const NrbfGraph& graph_;
    std::size_t capacity_;
    std::unique_ptr<char[]> buffer_;
    std::size_t size_ = 0;
    std::vector<int32_t> ids_;
    std::vector<int> queue_;
    struct Described {
        const NrbfClass* classInfo;
        int32_t id;
        bool allInt32;
    };
    std::vector<Described> metadata_;
    std::size_t last_ = 0;
    int32_t nextId_ = 3;
};

}  // namespace

std::string NrbfWriter::Write(const NrbfGraph& graph, std::string_view libraryName) {
    return StreamWriter(graph).Write(libraryName);
}

}  // namespace quobble

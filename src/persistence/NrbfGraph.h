#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quobble {

// Record kinds of an MS-NRBF stream that the saved records use, by the format's own numbers.
enum class NrbfRecord : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
};

enum class NrbfBinaryType : uint8_t {
    Primitive = 0, String = 1, Object = 2, SystemClass = 3, Class = 4, ObjectArray = 5, StringArray = 6,
    PrimitiveArray = 7,
};

enum class NrbfPrimitive : uint8_t {
    Boolean = 1, Byte = 2, Char = 3, Decimal = 5, Double = 6, Int16 = 7, Int32 = 8, Int64 = 9, SByte = 10,
    Single = 11, TimeSpan = 12, DateTime = 13, UInt16 = 14, UInt32 = 15, UInt64 = 16,
};

// The declared type of a member or of an array's elements.
struct NrbfType {
    NrbfBinaryType binaryType = NrbfBinaryType::Primitive;
    NrbfPrimitive primitive = NrbfPrimitive::Int32;  // Primitive and PrimitiveArray
    std::string className;                           // SystemClass and Class
};

struct NrbfMember {
    std::string name;
    NrbfType type;
};

struct NrbfClass {
    std::string name;
    bool isSystem = false;  // a class of the standard library, which carries no library id
    std::vector<NrbfMember> members;
};

// One member value or array element.
struct NrbfValue {
    enum class Kind : uint8_t { Null, Boolean, Int32, Other, Object };
    Kind kind = Kind::Null;
    int32_t number = 0;  // Boolean: 0 or 1; Int32: the value; Object: the object's index in its graph

    static NrbfValue Int32(int32_t value) { return {Kind::Int32, value}; }
    static NrbfValue Boolean(bool value) { return {Kind::Boolean, value ? 1 : 0}; }
    static NrbfValue Object(int index) { return {Kind::Object, index}; }
};

struct NrbfObject {
    enum class Kind : uint8_t { Class, Array, String };
    Kind kind = Kind::Class;
    bool isValueType = false;                // written inline where referenced, with a negative id
    const NrbfClass* classInfo = nullptr;    // Class
    const NrbfType* elementType = nullptr;   // Array
    uint32_t firstValue = 0;
    uint32_t valueCount = 0;
};

// An object graph as an MS-NRBF stream carries it: objects addressed by index, class objects with
// one value per declared member, arrays with one value per element. Classes and types are either
// owned by the graph (what a reader found) or outlive it (the records' fixed descriptions).
class NrbfGraph {
public:
    int AddObject(const NrbfClass& classInfo, bool isValueType = false) {
        NrbfObject object;
        object.classInfo = &classInfo;
        object.isValueType = isValueType;
        return Add(object, static_cast<int>(classInfo.members.size()));
    }
    int AddArray(const NrbfType& elementType, int length) {
        NrbfObject object;
        object.kind = NrbfObject::Kind::Array;
        object.elementType = &elementType;
        return Add(object, length);
    }
    int AddString() {
        NrbfObject object;
        object.kind = NrbfObject::Kind::String;
        return Add(object, 0);
    }
    void SetValue(int object, int index, NrbfValue value) { values_[objects_[object].firstValue + index] = value; }
    void Reserve(std::size_t objects, std::size_t values);
    void Clear();

    int ObjectCount() const { return static_cast<int>(objects_.size()); }
    const NrbfObject& Object(int index) const { return objects_[index]; }
    std::span<const NrbfValue> Values(int object) const {
        const NrbfObject& o = objects_[object];
        return {values_.data() + o.firstValue, o.valueCount};
    }
    std::span<NrbfValue> MutableValues() { return values_; }
    // The value of the member called `name`, or null when the object's class declares no such member.
    const NrbfValue* Member(int object, std::string_view name) const;

    const NrbfClass& Own(NrbfClass classInfo) { return *classes_.emplace_back(std::make_unique<NrbfClass>(std::move(classInfo))); }
    const NrbfType& Own(NrbfType type) { return *types_.emplace_back(std::make_unique<NrbfType>(std::move(type))); }

    int root = 0;

private:
    int Add(NrbfObject object, int valueCount) {
        object.firstValue = static_cast<uint32_t>(values_.size());
        object.valueCount = static_cast<uint32_t>(valueCount);
        for (int i = 0; i < valueCount; ++i) values_.emplace_back();
        objects_.push_back(object);
        return static_cast<int>(objects_.size()) - 1;
    }

    std::vector<NrbfObject> objects_;
    std::vector<NrbfValue> values_;
    std::vector<std::unique_ptr<NrbfClass>> classes_;
    std::vector<std::unique_ptr<NrbfType>> types_;
};

}  // namespace quobble

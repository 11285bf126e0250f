#include "persistence/NrbfGraph.h"

namespace quobble {

int NrbfGraph::Add(NrbfObject object, int valueCount) {
    object.firstValue = static_cast<uint32_t>(values_.size());
    object.valueCount = static_cast<uint32_t>(valueCount);
    values_.resize(values_.size() + static_cast<std::size_t>(valueCount));
    objects_.push_back(object);
    return static_cast<int>(objects_.size()) - 1;
}

int NrbfGraph::AddObject(const NrbfClass& classInfo, bool isValueType) {
    NrbfObject object;
    object.classInfo = &classInfo;
    object.isValueType = isValueType;
    return Add(object, static_cast<int>(classInfo.members.size()));
}

int NrbfGraph::AddArray(const NrbfType& elementType, int length) {
    NrbfObject object;
    object.kind = NrbfObject::Kind::Array;
    object.elementType = &elementType;
    return Add(object, length);
}

int NrbfGraph::AddString() {
    NrbfObject object;
    object.kind = NrbfObject::Kind::String;
    return Add(object, 0);
}

void NrbfGraph::Clear() {
    objects_.clear();
    values_.clear();
    classes_.clear();
    types_.clear();
    root = 0;
}

std::span<const NrbfValue> NrbfGraph::Values(int object) const {
    const NrbfObject& o = objects_[object];
    return {values_.data() + o.firstValue, o.valueCount};
}

const NrbfValue* NrbfGraph::Member(int object, std::string_view name) const {
    const NrbfObject& o = objects_[object];
    if (o.kind != NrbfObject::Kind::Class) return nullptr;
    const auto& members = o.classInfo->members;
    for (std::size_t i = 0; i < members.size(); ++i)
        if (members[i].name == name) return &values_[o.firstValue + i];
    return nullptr;
}

}  // namespace quobble

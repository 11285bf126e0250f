/*
 * Manages flat tables in which an object refers to its values by position.
 */
#include "persistence/NrbfGraph.h"

namespace quobble {

void NrbfGraph::Reserve(std::size_t objects, std::size_t values) {
    objects_.reserve(objects);
    values_.reserve(values);
}

void NrbfGraph::Clear() {
    objects_.clear();
    values_.clear();
    classes_.clear();
    types_.clear();
    root = 0;
}

// Member i of a class has its value at firstValue + i. The pointer stays good only until the value
// table grows or is cleared.
const NrbfValue* NrbfGraph::Member(int object, std::string_view name) const {
    const NrbfObject& o = objects_[object];
    if (o.kind != NrbfObject::Kind::Class) return nullptr;
    const auto& members = o.classInfo->members;
    for (std::size_t i = 0; i < members.size(); ++i)
        if (members[i].name == name) return &values_[o.firstValue + i];
    return nullptr;
}

}  // namespace quobble

#pragma once
#include <string>
#include <string_view>

#include "persistence/NrbfGraph.h"

namespace quobble {

// Writes an object graph as one MS-NRBF stream, the way the format's reference binary formatter
// does when member types are always sent: header (root id 1), one library (id 2) for every
// non-system class, the root, then each referenced object in the order first referenced (breadth
// first) with ids from 3. The first object of a class carries its members and types, later ones
// are ClassWithId records. Value-type objects are written inline where referenced, each with a
// negative id taken from the same counter. The writer knows Int32 and Boolean primitives, null,
// class objects and arrays, which is what the saved records hold.
class NrbfWriter {
public:
    static std::string Write(const NrbfGraph& graph, std::string_view libraryName);
};

}  // namespace quobble

#pragma once
#include <string>
#include <string_view>

#include "persistence/NrbfGraph.h"

namespace quobble {

// Reads one MS-NRBF stream into an object graph. The bytes are untrusted (a damaged or hand-made
// save): the reader never creates a type the stream names, knows only the record kinds the saved
// records need, checks every length, count and id against what the input can hold, limits nesting
// and the number of objects, and answers a clear error instead of crashing or hanging.
// References are resolved by id to the objects written on their own records (an object written
// inline is a value-type copy, which the formatter never shares); the graph's root is the
// header's root object.
class NrbfReader {
public:
    static constexpr int MaxDepth = 16;
    static constexpr int MaxObjects = 1 << 20;
    static constexpr int MaxMembers = 1024;  // per class; real classes have a handful

    // Fills `graph` and answers true, or answers false with the reason in `error`.
    static bool Read(std::string_view bytes, NrbfGraph& graph, std::string& error);
};

}  // namespace quobble

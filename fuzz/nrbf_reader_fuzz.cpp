// Feeds arbitrary bytes to the saved-record reader. Beyond "no crash, no hang, no huge
// allocation", every record the bytes decode to must survive a write and a read back unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "persistence/BoardsStorage.h"
#include "persistence/InventoryStorage.h"
#include "persistence/NrbfReader.h"
#include "persistence/PlayerPreferences.h"
#include "persistence/ProgressStorage.h"
#include "persistence/RecordJson.h"

namespace {

// A refusal by FromGraph is a normal outcome, as the graph may describe another record. An
// accepted record is compared with its second reading through their JSON text, which also serves
// as the failure report.
template <class Record>
void CheckRecord(const quobble::NrbfGraph& graph) {
    Record record;
    std::string error;
    if (!record.FromGraph(graph, error)) return;
    const std::string before = quobble::RecordJson::ToJson(record);
    Record again;
    if (!again.FromBytes(record.ToBytes(), error) || quobble::RecordJson::ToJson(again) != before) {
        std::fprintf(stderr, "%s did not survive a write and a read: %s\n", std::string(Record::ClassName).c_str(),
                     before.c_str());
        std::abort();
    }
    // Only record types that have RepairLoaded get this step. It comes after the comparison
    // because a repair may change the record, and it checks only that the repair gets through
    // arbitrary values.
    if constexpr (requires { record.RepairLoaded(); }) record.RepairLoaded();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quobble::NrbfGraph graph;
    std::string error;
    if (!quobble::NrbfReader::Read(std::string_view(reinterpret_cast<const char*>(data), size), graph, error)) return 0;
    // The one graph is offered to all four record types, so each FromGraph also meets graphs meant
    // for another.
    CheckRecord<quobble::ProgressStorage>(graph);
    CheckRecord<quobble::InventoryStorage>(graph);
    CheckRecord<quobble::PlayerPreferences>(graph);
    CheckRecord<quobble::BoardsStorage>(graph);
    return 0;
}

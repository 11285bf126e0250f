/*
 * Converts saved records to JSON and back from the command line. Reading takes the record's kind
 * from the root class name inside the file, while writing takes it from an argument; both then go
 * through WithRecord, which turns that name into a concrete record type for a generic callback.
 * The exit code is 0 on success, 1 when a record or file fails and 2 for a bad command line.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>
#include <string_view>

#include "common/SaveFile.h"
#include "persistence/BoardsStorage.h"
#include "persistence/InventoryStorage.h"
#include "persistence/NrbfReader.h"
#include "persistence/PlayerPreferences.h"
#include "persistence/ProgressStorage.h"
#include "persistence/RecordJson.h"

// Inspects and repairs the game's saved records.
namespace {

using namespace quobble;

// Calls `use` with a fresh detached record of the named kind; false when there is no such kind.
template <class Use>
bool WithRecord(std::string_view kind, Use&& use) {
    // The callback is compiled for all four record types, so it may use only what they share. The
    // record dies when the branch ends, so whatever is needed from it must be copied out inside
    // the callback.
    if (kind == BoardsStorage::ClassName) {
        BoardsStorage record;
        use(record);
    } else if (kind == ProgressStorage::ClassName) {
        ProgressStorage record;
        use(record);
    } else if (kind == InventoryStorage::ClassName) {
        InventoryStorage record;
        use(record);
    } else if (kind == PlayerPreferences::ClassName) {
        PlayerPreferences record;
        use(record);
    } else {
        return false;
    }
    return true;
}

// The record in the file as one line of JSON, or false with the reason.
bool ReadRecord(const std::string& path, std::string& json, std::string& error) {
    std::string bytes;
    NrbfGraph graph;
    // The steps stop at the first failure, so error holds the reason from the step that failed.
    if (!SaveFile::Read(path, StorableFile::MaxBytes, bytes, error) || !NrbfReader::Read(bytes, graph, error)) return false;
    const NrbfClass& root = *graph.Object(graph.root).classInfo;
    bool ok = false;
    const bool known = WithRecord(root.name, [&](auto& record) {
        // Two results are kept apart: known says the kind exists, ok says its fields could be
        // filled from the graph. FromGraph gives the reason for the second, so only an unknown
        // kind sets its own message below.
        ok = record.FromGraph(graph, error);
        if (ok) json = RecordJson::ToJson(record);
    });
    if (!known) error = "the root object is a " + root.name + ", not a saved record";
    return known && ok;
}

// JSON goes to stdout and errors to stderr, so the output can be piped on its own.
int Dump(const std::string& file) {
    std::string json;
    std::string error;
    if (!ReadRecord(file, json, error)) {
        std::fprintf(stderr, "quobble-save: cannot read %s: %s\n", file.c_str(), error.c_str());
        return 1;
    }
    std::printf("%s\n", json.c_str());
    return 0;
}

// The record is turned into bytes in memory before the file is touched, so an unknown kind or bad
// JSON leaves an existing file as it was.
int Write(const std::string& kind, const std::string& json, const std::string& file) {
    std::string bytes;
    std::string error;
    bool ok = false;
    if (!WithRecord(kind, [&](auto& record) {
            ok = RecordJson::FromJson(json, record, error);
            if (ok) bytes = record.ToBytes();
        })) {
        std::fprintf(stderr, "quobble-save: unknown record kind %s\n", kind.c_str());
        return 1;
    }
    if (!ok) {
        std::fprintf(stderr, "quobble-save: bad JSON for %s: %s\n", kind.c_str(), error.c_str());
        return 1;
    }
    if (!SaveFile::WriteAtomicallyNow(file, bytes, error)) {
        std::fprintf(stderr, "quobble-save: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// Looks for each record in a file named after its class. A missing file is reported but is no
// failure, so an empty folder gives 0; an unreadable one sets the status to 1 and the loop still
// goes on to the others.
int Check(const std::string& folder) {
    int status = 0;
    for (std::string_view kind : {BoardsStorage::ClassName, ProgressStorage::ClassName, InventoryStorage::ClassName,
                                  PlayerPreferences::ClassName}) {
        const std::filesystem::path path = std::filesystem::path(folder) / kind;
        std::string json;
        std::string error;
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) {
            // A string_view need not end in a null character, so its length is passed along.
            std::printf("%.*s: no file\n", static_cast<int>(kind.size()), kind.data());
        } else if (ReadRecord(path.string(), json, error)) {
            std::printf("%.*s: %s\n", static_cast<int>(kind.size()), kind.data(), json.c_str());
        } else {
            std::printf("%.*s: unreadable: %s\n", static_cast<int>(kind.size()), kind.data(), error.c_str());
            status = 1;
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Inspects and repairs Quobble's saved records."};
    app.require_subcommand(1);
    std::string file;
    std::string kind;
    std::string json;
    std::string folder;
    auto* dump = app.add_subcommand("dump", "Print a record file as one line of JSON");
    dump->add_option("FILE", file, "Record file")->required();
    auto* write = app.add_subcommand("write", "Write a record file from JSON; missing keys take the defaults");
    write->add_option("KIND", kind, "ProgressStorage, InventoryStorage, PlayerPreferences or BoardsStorage")->required();
    write->add_option("JSON", json, "The record, e.g. {\"levelProgress\":12}")->required();
    write->add_option("FILE", file, "Record file to write")->required();
    auto* check = app.add_subcommand("check", "Read the four records of a data folder, one line each");
    check->add_option("DIR", folder, "Data folder")->required();
    // Parsed by hand instead of with CLI11_PARSE so that bad usage returns 2. CallForHelp derives
    // from ParseError and has to be caught first, or --help would be reported as an error.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "quobble-save: %s (see --help)\n", e.what());
        return 2;
    }
    if (*dump) return Dump(file);
    if (*write) return Write(kind, json, file);
    // Exactly one subcommand is required, so with the other two ruled out this one is check.
    return Check(folder);
}

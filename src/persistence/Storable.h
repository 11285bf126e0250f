#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "common/SaveFile.h"
#include "engine/core/Log.h"
#include "persistence/RecordCodec.h"

namespace quobble {

// File handling shared by every saved record (the parts that do not depend on the record's type).
namespace StorableFile {

// The largest record file the game reads. The biggest real record, a board's pieces, is a few
// kilobytes; a larger file is damaged and is kept aside instead of being parsed.
inline constexpr std::size_t MaxBytes = 1 << 20;

// Reads the file into `bytes`. A missing file logs "No file found to load, object {0} is empty";
// a file that cannot be read is kept aside (logged); both answer false.
bool Read(const std::filesystem::path& path, std::string_view className, std::string& bytes);
void Write(const std::filesystem::path& path, std::string_view className, std::string_view bytes);
void Delete(const std::filesystem::path& path);

}  // namespace StorableFile

// The base of every saved record T: one file named after the class in the data folder, holding
// the record as an MS-NRBF stream. A record made without a data folder is detached: it holds the
// defaults and serves conversions (tools, tests) but has no file.
template <class T>
class Storable {
public:
    // Rewrites the whole file atomically; a failed write is logged and leaves the old file whole.
    void Save() const {
        if (dataFolder_.empty()) {
            engine::LogError(std::string(T::ClassName) + " has no data folder and was not saved");
            return;
        }
        StorableFile::Write(StoragePath(), T::ClassName, ToBytes());
    }

    // Deletes the record's file if there is one.
    void CheatDeleteData() const {
        if (!dataFolder_.empty()) StorableFile::Delete(StoragePath());
    }

    // Sets every member to its default and reads the record's file over them. A missing file is
    // the normal first start; a file that cannot be read is kept aside under a new name and the
    // defaults stay. Values a hand-edited file can carry that the game cannot use are repaired.
    void Load() {
        RecordCodec::SetDefaults(Self());
        std::string bytes;
        if (dataFolder_.empty() || !StorableFile::Read(StoragePath(), T::ClassName, bytes)) return;
        std::string error;
        if (!FromBytes(bytes, error)) {
            SaveFile::KeepAsideUnreadable(StoragePath(), error);
            return;
        }
        if constexpr (requires(T& record) { record.RepairLoaded(); }) Self().RepairLoaded();
    }

    // The record as an MS-NRBF stream, and back. FromBytes reads over the defaults, leaves the
    // defaults on failure, and neither logs nor touches a file.
    std::string ToBytes() const { return RecordCodec::Encode(Self()); }
    bool FromBytes(std::string_view bytes, std::string& error) { return FromResult(RecordCodec::Decode(bytes, Self(), error)); }
    bool FromGraph(const NrbfGraph& graph, std::string& error) { return FromResult(RecordCodec::Decode(graph, Self(), error)); }

protected:
    Storable() = default;
    explicit Storable(std::filesystem::path dataFolder) : dataFolder_(std::move(dataFolder)) {}
    ~Storable() = default;

private:
    std::filesystem::path StoragePath() const { return dataFolder_ / T::ClassName; }
    T& Self() { return static_cast<T&>(*this); }
    const T& Self() const { return static_cast<const T&>(*this); }
    bool FromResult(bool ok) {
        if (!ok) RecordCodec::SetDefaults(Self());
        return ok;
    }

    std::filesystem::path dataFolder_;
};

}  // namespace quobble

/*
 * Wraps the SaveFile calls for records and turns their failures into log lines, so callers of
 * Write and Delete get no result and Read answers only whether the bytes can be used.
 */
#include "persistence/Storable.h"

#include <fmt/format.h>

#include <system_error>

#include "common/SaveFile.h"
#include "engine/core/Log.h"

namespace quobble::StorableFile {

bool Read(const std::filesystem::path& path, std::string_view className, std::string& bytes) {
    // Tested first so that an absent file is not treated as a damaged one to keep aside.
    if (!SaveFile::Exists(path)) {
        engine::LogWarning(fmt::format("No file found to load, object {0} is empty", className));
        return false;
    }
    std::string error;
    if (SaveFile::Read(path, MaxBytes, bytes, error)) return true;
    SaveFile::KeepAsideUnreadable(path, error);
    return false;
}

void Write(const std::filesystem::path& path, std::string_view className, std::string_view bytes) {
    std::string error;
    if (!SaveFile::WriteAtomically(path, bytes, error)) engine::LogError(fmt::format("Could not save {}: {}", className, error));
}

void Delete(const std::filesystem::path& path) {
    std::string error;
    if (!SaveFile::Remove(path, error)) engine::LogError("Could not delete: " + error);
}

}  // namespace quobble::StorableFile

#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// File handling for the player's saves and settings: a save never leaves a half-written file behind,
// and a file that cannot be read is moved out of the way instead of being overwritten.
namespace quobble::SaveFile {

// Writes the data to a temporary file in the same folder, flushes it to disk, renames it over
// `path` and flushes the folder, so a crash at any moment leaves either the old or the new file.
bool WriteAtomically(const std::filesystem::path& path, std::string_view data, std::string& error);

// Reads a whole regular file of at most maxBytes bytes; anything else (a FIFO, a device, a folder)
// is refused at once, with the reason, and so is a larger file, before it is read.
bool Read(const std::filesystem::path& path, std::size_t maxBytes, std::string& contents, std::string& error);

// Renames the file to "<name>.unreadable-<n>" with the first n that is not taken, so that later
// saves of `path` never touch it. Answers the new path, or nothing (with the reason) on failure.
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path, std::string& error);

// For a file that exists but cannot be read: renames it to "<name>.unreadable-<n>" with the first
// n not taken, so that later saves of `path` never overwrite it, and logs one warning naming it.
// Answers the new path, or nothing when the file could not be renamed (also logged).
std::optional<std::filesystem::path> KeepAsideUnreadable(const std::filesystem::path& path, std::string_view reason);

}  // namespace quobble::SaveFile

#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// File handling for the player's saves and settings: a save never leaves a half-written file behind,
// and a file that cannot be read is moved out of the way instead of being overwritten.
namespace quobble::SaveFile {

// Writes the data to a new temporary file in the same folder; one writer then flushes it to disk,
// renames it over `path` and makes the folder durable (SyncFolder), in the order of the calls, so a crash at any
// moment leaves every file whole, old or new, and never a later file beside an earlier one's
// older version. The caller's thread only writes the bytes: a failure to create or write them
// (read-only folder, full disk) is answered at once; a failure of the durable part is logged on
// the next call on the caller's thread. On the desktop the writer is a thread of its own; in the
// browser, where there is none, it runs at once. A save that failed is tried again at the next call.
// Every SaveFile call is made from the game's main thread.
bool WriteAtomically(const std::filesystem::path& path, std::string_view data, std::string& error);

// The same, all of it done before it answers, and not tried again: for saves whose caller must
// know at once that the file is in place (the editor's tables).
bool WriteAtomicallyNow(const std::filesystem::path& path, std::string_view data, std::string& error);

// Waits until the writer has made every earlier write durable (or failed it), and logs its
// failures. The game waits at exit; reads and removals wait by themselves.
void WaitForWrites();

// A write of the file is still on its way: whoever adds to the file in place must not, or the
// rename would drop the addition.
bool WritePending(const std::filesystem::path& path);

// The file is there once earlier writes are done.
bool Exists(const std::filesystem::path& path);

// Removes the file once earlier writes of it are done, so that none brings it back.
bool Remove(const std::filesystem::path& path, std::string& error);

// Reads, as the last write left it, a whole regular file of at most maxBytes bytes; anything else
// (a FIFO, a device, a folder) is refused at once, with the reason, and so is a larger file.
bool Read(const std::filesystem::path& path, std::size_t maxBytes, std::string& contents, std::string& error);

// Renames the file to "<name>.unreadable-<n>" with the first n that is not taken, so that later
// saves of `path` never touch it. Answers the new path, or nothing (with the reason) on failure.
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path, std::string& error);

// For a file that exists but cannot be read: renames it to "<name>.unreadable-<n>" with the first
// n not taken, so that later saves of `path` never overwrite it, and logs one warning naming it.
// Answers the new path, or nothing when the file could not be renamed (also logged).
std::optional<std::filesystem::path> KeepAsideUnreadable(const std::filesystem::path& path, std::string_view reason);

}  // namespace quobble::SaveFile

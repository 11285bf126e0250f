#pragma once
#include <filesystem>

namespace quobble {

// Makes the latest writes and renames in a folder of saves durable: on the desktop the folder's
// entries are flushed to disk; in the browser the data folder is written back to its IndexedDB.
void SyncFolder(const std::filesystem::path& folder);

// The durable part of a save may run on a writer thread (the desktop); where there are no threads
// (the browser) it runs in the save itself.
bool DurableWritesInBackground();

}  // namespace quobble

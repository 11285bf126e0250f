#include <fcntl.h>
#include <unistd.h>

#include "common/FolderSync.h"

namespace quobble {

// A rename is only durable once the folder's entry is on disk too.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool DurableWritesInBackground() { return true; }

}  // namespace quobble

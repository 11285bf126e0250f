#include <emscripten.h>

#include "common/FolderSync.h"

namespace quobble {

// The data folder lives in memory and is mirrored in IndexedDB by the page (web/page.js), which
// writes it back in one transaction, so a closed tab keeps the old or the new files, never half.
void SyncFolder(const std::filesystem::path&) {
    EM_ASM({
        if (Module.quobblePersist) Module.quobblePersist();
    });
}

bool DurableWritesInBackground() { return false; }

}  // namespace quobble

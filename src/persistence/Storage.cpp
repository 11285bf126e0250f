/*
 * Builds the records on one folder and resets them by deleting, then loading.
 */
#include "persistence/Storage.h"

namespace quobble {

Storage::Storage(const std::filesystem::path& dataFolder)
    : BoardsStorage(dataFolder), ProgressStorage(dataFolder), InventoryStorage(dataFolder), PlayerPreferences(dataFolder) {}

void Storage::CheatReset() {
    PlayerPreferences.CheatDeleteData();
    BoardsStorage.CheatDeleteData();
    ProgressStorage.CheatDeleteData();
    InventoryStorage.CheatDeleteData();
    // A record whose file could not be deleted gets its saved values back here.
    BoardsStorage.Load();
    ProgressStorage.Load();
    InventoryStorage.Load();
    PlayerPreferences.Load();
}

}  // namespace quobble

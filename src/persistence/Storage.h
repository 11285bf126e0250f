#pragma once
#include <filesystem>

#include "persistence/BoardsStorage.h"
#include "persistence/InventoryStorage.h"
#include "persistence/PlayerPreferences.h"
#include "persistence/ProgressStorage.h"

namespace quobble {

// The four saved records of the game, loaded from one data folder.
class Storage {
public:
    // Loads the records in this order: boards, progress, inventory, preferences.
    explicit Storage(const std::filesystem::path& dataFolder);
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    // Deletes the four files (preferences, boards, progress, inventory) and starts every record
    // again from its defaults. The records stay the same objects, so references to them and to
    // the piece lists stay valid.
    void CheatReset();
    // Declared in load order; the fields are named after their classes.
    quobble::BoardsStorage BoardsStorage;
    quobble::ProgressStorage ProgressStorage;
    quobble::InventoryStorage InventoryStorage;
    quobble::PlayerPreferences PlayerPreferences;
};

}  // namespace quobble

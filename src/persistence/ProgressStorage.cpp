/*
 * Guards the level number against overflow and negative values; accepted changes are saved at
 * once, refused ones are not.
 */
#include "persistence/ProgressStorage.h"

#include <fmt/format.h>

#include <limits>

#include "engine/core/Log.h"

namespace quobble {

void ProgressStorage::IncrementLevelProgress() {
    // Incrementing past the largest int32_t is undefined behaviour.
    if (levelProgress == std::numeric_limits<int32_t>::max()) {
        engine::LogError("IncrementLevelProgress: the level progress is at its largest value");
        return;
    }
    ++levelProgress;
    Save();
}

void ProgressStorage::CheatSetLevel(int newLevel) {
    if (newLevel < 0) {
        engine::LogError(fmt::format("CheatSetLevel: refused the negative level {}", newLevel));
        return;
    }
    levelProgress = newLevel;
    Save();
}

// Changes memory only: the file keeps the negative number until the next save.
void ProgressStorage::RepairLoaded() {
    if (levelProgress >= 0) return;
    engine::LogWarning(fmt::format("ProgressStorage: the saved level {} is negative, starting from level 0", levelProgress));
    levelProgress = 0;
}

}  // namespace quobble

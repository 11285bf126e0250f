#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "persistence/Storable.h"

namespace quobble {

// The player's level progress: the index of the next level to play.
class ProgressStorage : public Storable<ProgressStorage> {
public:
    static constexpr std::string_view ClassName = "ProgressStorage";

    ProgressStorage() = default;
    explicit ProgressStorage(std::filesystem::path dataFolder) : Storable(std::move(dataFolder)) { Load(); }

    int CurrentLevel() const { return levelProgress; }
    // Called once for every level won.
    void IncrementLevelProgress();
    void CheatSetLevel(int newLevel);

    template <class Self, class Visitor>
    static void VisitMembers(Self& self, Visitor&& visit) {
        visit("levelProgress", self.levelProgress);
    }

    // A negative level from a hand-edited file would index the level table before its start.
    void RepairLoaded();

private:
    int32_t levelProgress = 0;
};

}  // namespace quobble

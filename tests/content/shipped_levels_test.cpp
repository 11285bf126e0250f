#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/DefinitionLoader.h"
#include "core/EnumNames.h"

namespace quobble {
namespace {

bool IsObstacle(LevelSetObjectType type) {
    return type != LevelSetObjectType::Ball && type != LevelSetObjectType::End;
}

// The shipped levels ask more than one open shot: from level 10 on every round's set holds at least
// three obstacles, and every twenty levels meet every kind of obstacle.
TEST(ShippedLevelsTest, LaterLevelsAreFurnishedAndEveryBandMeetsEveryObstacle) {
    GameDefinition definition;
    ASSERT_TRUE(LoadGameDefinition(std::filesystem::path(QUOBBLE_ASSETS_DIR) / "data", definition).empty());
    const auto& rows = definition.LevelsData.dataArray;
    const auto& sets = definition.LevelSetsData.LevelSets;
    constexpr int Band = 20;
    for (std::size_t first = 0; first < rows.size(); first += Band) {
        std::set<LevelSetObjectType> met;
        for (std::size_t row = first; row < std::min(rows.size(), first + Band); ++row)
            for (int index : rows[row].objectset) {
                int obstacles = 0;
                for (const LevelSetObject& entry : sets[static_cast<std::size_t>(index)].LevelSetObjects)
                    if (IsObstacle(entry.ObjectType)) {
                        ++obstacles;
                        met.insert(entry.ObjectType);
                    }
                if (row >= 10)
                    EXPECT_GE(obstacles, 3) << "level " << row << " plays level set " << index;
            }
        for (const auto& [type, name] : kLevelSetObjectTypeNames.entries)
            if (IsObstacle(type)) EXPECT_TRUE(met.count(type)) << "levels " << first << " on meet no " << name;
    }
}

}  // namespace
}  // namespace quobble

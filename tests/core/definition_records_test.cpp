/*
 * Checks two lookups on hand-built records: the area of a board by its index, and the first object
 * of a type in a level set. Both are also asked for what is not there, where the answer is 0 with
 * one error line, or a null pointer.
 */
#include <gtest/gtest.h>

#include "core/Boards.h"
#include "core/LevelSet.h"
#include "engine/core/Log.h"

namespace quobble {
namespace {

TEST(BoardsTest, GetBoardLengthAnswersTheAreaOrLogsAndAnswersZero) {
    Boards boards;
    boards.dataArray.resize(2);
    boards.dataArray[0].boardwidth = 4;
    boards.dataArray[0].boardheight = 3;
    boards.dataArray[1].boardwidth = 2;
    boards.dataArray[1].boardheight = 5;

    const struct {
        int index;
        int length;
        const char* error;  // nullptr: no log line
    } cases[] = {
        {0, 12, nullptr},
        {1, 10, nullptr},
        {2, 0, "GetBoardLength: Could not get board length for index 2"},
        {-1, 0, "GetBoardLength: Could not get board length for index -1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // A new capture for each index, so the count of one line covers this call alone.
        engine::LogCapture log;
        EXPECT_EQ(boards.GetBoardLength(c.index), c.length);
        if (c.error) {
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
            EXPECT_EQ(log.Lines()[0].text, c.error);
        } else {
            EXPECT_TRUE(log.Lines().empty());
        }
    }
}

TEST(LevelSetTest, GetFirstObjectAnswersTheFirstMatchInArrayOrder) {
    LevelSet set;
    // End comes twice, at 2 and 3, and each object's x is its own index.
    for (LevelSetObjectType type : {LevelSetObjectType::Ball, LevelSetObjectType::BasicCube, LevelSetObjectType::End,
                                    LevelSetObjectType::End})
        set.LevelSetObjects.push_back({type, {static_cast<float>(set.LevelSetObjects.size()), 0, 0}});

    // Comparing addresses tells index 2 from index 3 and shows that the answer points into the
    // set's own array.
    EXPECT_EQ(set.GetFirstObject(LevelSetObjectType::End), &set.LevelSetObjects[2]);
    EXPECT_EQ(set.GetFirstObject(LevelSetObjectType::Ball), &set.LevelSetObjects[0]);
    EXPECT_EQ(set.GetFirstObject(LevelSetObjectType::Ring), nullptr);
    EXPECT_EQ(LevelSet{}.GetFirstObject(LevelSetObjectType::Ball), nullptr);
}

}  // namespace
}  // namespace quobble
